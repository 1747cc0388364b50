#pragma once
// Keeps the preference store on disk without wearing it out. A change is saved at the end of
// its frame, unless the last save was less than a second ago: then it waits for the first
// frame a second after that one, and later changes ride along. So while a child shapes a face,
// which changes the store every frame, the file is replaced once a second rather than sixty
// times, and a kill loses at most the last second. Pausing (focus loss, minimising) and quitting
// always save at once: a phone may kill a paused app without warning.
//
// The second is read from the world's real-time clock: the wall clock in play (a game paused by
// its time scale still saves), the sum of the frame steps when the clock is deterministic
// (tests, --fixed-dt runs), so those save in the same frames every run.
//
//   world.GetSystem<PreferenceStoreSystem>();   // once, at start-up

#include <limits>

#include "engine/core/system.h"
#include "engine/services/preference_store.h"

namespace gz {

class PreferenceStoreSystem final : public System {
 public:
  // Seconds between two saves while changes keep coming.
  static constexpr double kMinSaveInterval = 1.0;

  PreferenceStoreSystem() : store_(PreferenceStore::Shared()) {}
  explicit PreferenceStoreSystem(PreferenceStore& store) : store_(store) {}

  uint32_t Phases() const override;
  void Run(FramePhase phase, World& world) override;
  // After every other end-of-frame system, so their changes land in this frame's save.
  int Order() const override { return 1000; }

 private:
  PreferenceStore& store_;
  double last_save_ = -std::numeric_limits<double>::infinity();  // on the real-time clock
};

}  // namespace gz
