#pragma once
// The two fingers of a pinch as the sticker and the text label read them: the distance between
// them in hundreds of pixels, and the direction of the first seen from the second, in degrees.

#include <cmath>

#include "engine/math/vec.h"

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

}  // namespace grimzel
