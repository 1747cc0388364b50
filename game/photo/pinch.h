#pragma once
// The two fingers of a pinch as the sticker and the text label read them: the distance between
// them in hundreds of pixels, and the direction of the first seen from the second, in degrees.

#include <cmath>

#include "engine/math/vec.h"

namespace gz {
class Input;
class RectTransform;
}  // namespace gz

namespace grimzel {

struct FingerPair {
  float distance = 0;  // pixels / 100
  float angle = 0;     // degrees, atan2 of first - second

  static FingerPair Of(gz::Vec2 first, gz::Vec2 second) {
    const gz::Vec2 d = first - second;
    return {.distance = d.Length() / 100.0f, .angle = std::atan2(d.y, d.x) * 57.29578f};
  }
  // Fingers on one spot (below a pixel apart) give no ratio to scale by.
  bool usable() const { return distance >= 0.01f && std::isfinite(distance); }
};

// What a pinch remembers of its start: the target's scale (zero: no start recorded), the finger
// distance, the target's angles and the fingers' direction.
struct PinchStart {
  gz::Vec3& scale;
  float& distance;
  gz::Vec3& rotation;
  float& angle;
};

// The second finger has landed: the start of the pinch. Fingers on one spot record no scale, so
// the first move records the start instead.
void RecordPinchStart(const gz::RectTransform& target, FingerPair fingers, PinchStart start);
// The first finger has moved: the target scales by the change of distance and turns by the
// change of direction, both from the start; true when it did. Without a recorded start, this
// move records one (and the target stays as it is).
bool FollowPinch(gz::RectTransform& target, FingerPair fingers, PinchStart start);

// One frame of two fingers (touches 0 and 1) on the target: the start when the second lands,
// clearing `moving`; a follow when the first moves, setting it. True when the target scaled and
// turned; `fingers` then holds the pair it followed.
bool PinchStep(const gz::Input& input, gz::RectTransform& target, PinchStart start, bool& moving,
               FingerPair& fingers);

}  // namespace grimzel
