#pragma once
// A ray: an origin and a unit direction, in world space unless a call says otherwise.

#include "engine/math/vec.h"

namespace gz {

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  constexpr Ray() = default;
  // The direction is normalised here, so distances along the ray are world units.
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  // The point `distance` units along the ray.
  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gz
