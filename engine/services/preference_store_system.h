#pragma once
// Keeps the preference store on disk: saves at the end of every frame that changed it, and
// always when the app pauses or quits (a phone may kill a paused app without warning).
//
//   world.GetSystem<PreferenceStoreSystem>();   // once, at start-up

#include "engine/core/system.h"
#include "engine/services/preference_store.h"

namespace gz {

class PreferenceStoreSystem final : public System {
 public:
  PreferenceStoreSystem() : store_(PreferenceStore::Shared()) {}
  explicit PreferenceStoreSystem(PreferenceStore& store) : store_(store) {}

  uint32_t Phases() const override;
  void Run(FramePhase phase, World& world) override;
  // After every other end-of-frame system, so their changes land in this frame's save.
  int Order() const override { return 1000; }

 private:
  PreferenceStore& store_;
};

}  // namespace gz
