/*
 * Sets the frame pacing once, at start; no later frame repeats it.
 */
#include "game/device/mobile_permonance.h"

#include "engine/core/world.h"

namespace grimzel {

void MobilePermonance::Start() {
  gz::Time& time = world().mutable_time();
  time.targetFrameRate = 30;
  time.vSyncCount = 0;
}

}  // namespace grimzel
