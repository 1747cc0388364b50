#pragma once
// The clocks of a frame: scaled and unscaled steps, the time since start, real time, fixed steps.
//
// Clocks that accumulate are kept in double: a float sum of 1/60 s steps is a tenth of a second
// behind after ten minutes and seconds off within the hour, so a wait would end a frame late.
// The float fields are views of the double ones, rounded once a frame, for game code that reads
// a time; the engine's waits, delayed destroys and fixed steps compare the doubles.

#include <cstdint>

namespace gz {

// The steps themselves are floats (0.02f is a little under 0.02), so "the time has reached t"
// allows this much rounding: far below any frame, far above the error of a session's sums.
inline constexpr double kTimeEpsilon = 1e-5;

struct Time {
  float deltaTime = 0.0f;          // this frame's elapsed time, scaled; the step during a fixed step
  float unscaledDeltaTime = 0.0f;  // this frame's elapsed time, ignoring the scale
  double timeAsDouble = 0.0;       // scaled seconds since start, at the start of this frame
  double unscaledTimeAsDouble = 0.0;
  double realtimeSinceStartup = 0.0;  // wall clock (or the sum of unscaled steps when deterministic)
  float time = 0.0f;                  // view of timeAsDouble
  float unscaledTime = 0.0f;          // view of unscaledTimeAsDouble
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double fixedTimeAsDouble = 0.0;  // the sum of the fixed steps run so far
  float fixedTime = 0.0f;          // view of fixedTimeAsDouble
  int64_t frameCount = 0;  // the frame being run, from 0
  bool inFixedStep = false;
  int targetFrameRate = 60;  // 30 or 60 on devices; the backend paces frames to it
  int vSyncCount = 0;
};

}  // namespace gz
