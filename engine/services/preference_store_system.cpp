/*
 * Pause and quit save at once; at the end of a frame a changed store is saved only when the
 * interval has passed since last_save_.
 */
#include "engine/services/preference_store_system.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace gz {

uint32_t PreferenceStoreSystem::Phases() const {
  return static_cast<uint32_t>(FramePhase::EndOfFrame) | static_cast<uint32_t>(FramePhase::Pause) |
         static_cast<uint32_t>(FramePhase::Quit);
}

void PreferenceStoreSystem::Run(FramePhase phase, World& world) {
  const double now = world.time().realtimeSinceStartup;
  if (phase != FramePhase::EndOfFrame) {
    store_.Save();
    last_save_ = now;
    return;
  }
  if (!store_.IsDirty() || now - last_save_ + kTimeEpsilon < kMinSaveInterval) return;
  store_.SaveIfDirty();
  // Stamped after a failed save too, so retries keep the interval.
  last_save_ = now;
}

}  // namespace gz
