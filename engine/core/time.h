#pragma once
// The clocks of a frame: scaled and unscaled steps, the time since start, real time, fixed steps.

#include <cstdint>

namespace gz {

// Clocks are sums of float steps (0.02f is a little under 0.02), so "the time has reached t"
// allows this much rounding: far below any frame, far above the error of a session's sums.
inline constexpr double kTimeEpsilon = 1e-5;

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
