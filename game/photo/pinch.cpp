/*
 * Scales and turns a UI rectangle with two touches, measuring from the pinch's start rather than
 * from the previous frame. PinchStep reads the touches and hands them to the other two functions.
 * PinchStart holds references, so the recorded start lives in the caller's variables between
 * frames.
 */
#include "game/photo/pinch.h"

#include "engine/core/input.h"
#include "engine/ui/rect_transform.h"

namespace grimzel {

void RecordPinchStart(const gz::RectTransform& target, FingerPair fingers, PinchStart start) {
  start.scale = fingers.usable() ? target.localScale() : gz::Vec3{};
  start.distance = fingers.distance;
  start.rotation = target.localEulerAngles();
  start.angle = fingers.angle;
}

bool FollowPinch(gz::RectTransform& target, FingerPair fingers, PinchStart start) {
  if (start.scale != gz::Vec3{} && start.distance > 0) {
    // Fingers going from 2.0 to 3.0 apart give 1.5, so a start scale of 0.8 becomes 1.2.
    const float k = fingers.distance / start.distance;
    target.SetLocalScale({start.scale.x * k, start.scale.y * k, target.localScale().z});
    target.SetLocalEulerAngles({0, 0, start.rotation.z + fingers.angle - start.angle});
    return true;
  }
  if (fingers.usable()) RecordPinchStart(target, fingers, start);
  return false;
}

bool PinchStep(const gz::Input& input, gz::RectTransform& target, PinchStart start, bool& moving,
               FingerPair& fingers) {
  const gz::Touch& first = input.GetTouch(0);
  const gz::Touch& second = input.GetTouch(1);
  fingers = FingerPair::Of(first.position, second.position);
  if (second.phase == gz::TouchPhase::Began) {
    RecordPinchStart(target, fingers, start);
    moving = false;
  }
  // When only the second finger moves, the target waits; the first finger's next move takes in
  // both positions.
  if (first.phase != gz::TouchPhase::Moved) return false;
  moving = true;
  return FollowPinch(target, fingers, start);
}

}  // namespace grimzel
