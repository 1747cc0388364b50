#pragma once
// Curver: samples a Bezier curve through its control points, which the stroke painter uses to
// fill the gap between two pointer positions with evenly spaced stamps.
//
//   Curver::MakeSmoothCurve({{0, 0, 0}, {95, 0, 0}}, 3.17f)
//     -> 6 points, 19 apart, from (0, 0, 0) to (95, 0, 0)

#include <vector>

#include "engine/math/vec.h"

namespace grimzel {

class Curver {
 public:
  // n control points give n x k points, k = max(smoothness, 1) rounded half to even; point i is
  // the curve at t = i / (n k - 1), both ends included. No points give none.
  static std::vector<gz::Vec3> MakeSmoothCurve(const std::vector<gz::Vec3>& arrayToCurve,
                                               float smoothness);
};

}  // namespace grimzel
