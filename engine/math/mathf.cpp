/*
 * Eases a value towards a target like a critically damped spring, one step per call, with the
 * caller keeping `velocity` between calls.
 */
#include "engine/math/mathf.h"

namespace gz {

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt,
                 float max_speed) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original_to = target;
  const float max_change = max_speed * smooth_time;
  // Limiting the distance limits the speed to about max_speed; the working target moves with it.
  change = Clamp(change, -max_change, max_change);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has passed the real target, so it stops there.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    velocity = (output - original_to) / dt;
  }
  return output;
}

}  // namespace gz
