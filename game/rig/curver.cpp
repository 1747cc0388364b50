#include "game/rig/curver.h"

#include <algorithm>
#include <cmath>

namespace grimzel {

namespace {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float v) {
  const float lower = std::floor(v);
  const float fraction = v - lower;
  int n = static_cast<int>(lower);
  if (fraction > 0.5f || (fraction == 0.5f && n % 2 != 0)) ++n;
  return n;
}

}  // namespace

std::vector<gz::Vec3> Curver::MakeSmoothCurve(const std::vector<gz::Vec3>& arrayToCurve,
                                              float smoothness) {
  const int n = static_cast<int>(arrayToCurve.size());
  const int k = RoundHalfToEven(std::max(smoothness, 1.0f));
  const int count = n * k;
  std::vector<gz::Vec3> curve;
  curve.reserve(static_cast<size_t>(count));
  std::vector<gz::Vec3> work;
  for (int i = 0; i < count; ++i) {
    // One point alone is the whole curve; its t does not matter.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    work = arrayToCurve;  // de Casteljau: n - 1 rounds of neighbour interpolation
    for (int round = n - 1; round > 0; --round)
      for (int j = 0; j < round; ++j)
        work[static_cast<size_t>(j)] =
            work[static_cast<size_t>(j)] * (1.0f - t) + work[static_cast<size_t>(j) + 1] * t;
    curve.push_back(work.front());
  }
  return curve;
}

}  // namespace grimzel
