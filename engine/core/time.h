#pragma once
// The clocks of a frame (ARCHITECTURE.md, section 5).

#include <cstdint>

namespace gz {

struct Time {
  float deltaTime = 0.0f;          // this frame's elapsed time, scaled; the step during a fixed step
  float unscaledDeltaTime = 0.0f;  // this frame's elapsed time, ignoring the scale
  float time = 0.0f;               // scaled seconds since start, at the start of this frame
  float unscaledTime = 0.0f;
  double realtimeSinceStartup = 0.0;  // wall clock (or the sum of unscaled steps when deterministic)
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float fixedTime = 0.0f;
  int64_t frameCount = 0;  // the frame being run, from 0
  bool inFixedStep = false;
  int targetFrameRate = 60;  // 30 or 60 on devices; the backend paces frames to it
  int vSyncCount = 0;
};

}  // namespace gz
