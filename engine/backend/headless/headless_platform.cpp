/*
 * Sizes the input's screen and times frames by a monotonic clock.
 */
#include "engine/backend/headless/headless_platform.h"

#include "engine/core/world.h"

namespace gz {

bool HeadlessPlatform::Open(World& world, int width, int height) {
  world.input().SetScreenSize(width, height);
  // Keeps the time since construction out of the first frame.
  last_ = std::chrono::steady_clock::now();
  return true;
}

float HeadlessPlatform::FrameSeconds() {
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  // Reusing `now` leaves no gap between one interval and the next.
  last_ = now;
  return dt;
}

}  // namespace gz
