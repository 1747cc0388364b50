#pragma once
// Where the cheeks sit on a head: the face's picture blushes there and the head's "CheeksPuff"
// shape rounds them up, so the blush stays on the puffed cheek.

#include "content/models/head_shape.h"
#include "engine/math/vec.h"

namespace grimzel::models {

struct Cheeks {
  gz::Vec3 right, left;  // surface points
  float radius;          // how far from them the blush and the puff reach
};

inline Cheeks CheeksOf(const HeadShape& shape) {
  return {shape.FacePoint({0.86f, -0.42f}), shape.FacePoint({-0.86f, -0.42f}), 0.5f};
}

}  // namespace grimzel::models
