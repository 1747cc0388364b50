// Curve sampling: each interpolation mode, automatic and explicit tangents, the ends.

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"

namespace gz {
namespace {

// Compares AnimationCurve::Evaluate with values worked out by hand: a table of small curves covers
// the modes and the ends, and a long curve covers the search for the right segment.
struct CurveCase {
  const char* what;
  std::vector<Keyframe> keys;
  float time;
  float expected;
};

TEST(AnimationCurve, SamplesEachInterpolation) {
  using enum Interpolation;
  // The earlier key's mode rules the segment. With flat tangents the curve is 3t^2 - 2t^3, which
  // at 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const std::vector<CurveCase> cases = {
      {"linear midpoint", {{0, 0, Linear}, {2, 4, Linear}}, 0.5f, 1.0f},
      {"constant holds the earlier key", {{0, 1, Constant}, {1, 5}}, 0.99f, 1.0f},
      {"constant reaches the later key at its time", {{0, 1, Constant}, {1, 5}}, 1.0f, 5.0f},
      {"two smooth keys are a straight line", {{0, 0}, {1, 2}}, 0.25f, 0.5f},
      // Catmull-Rom: slope 1 at the first key (its segment), 0 at the peak (neighbours level).
      {"smooth through a peak", {{0, 0}, {1, 1}, {2, 0}}, 0.5f, 0.625f},
      {"keys are sorted", {{2, 0}, {0, 0}, {1, 1}}, 1.5f, 0.625f},
      {"flat tangents ease in and out", {{0, 0, Smooth, 0, 0}, {1, 1, Smooth, 0, 0}}, 0.25f, 0.15625f},
      {"before the first key", {{1, 3, Linear}, {2, 5}}, -4.0f, 3.0f},
      {"after the last key", {{1, 3, Linear}, {2, 5}}, 9.0f, 5.0f},
      {"a single key everywhere", {{0.5f, 7}}, 0.0f, 7.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f) << c.what;
  }
  // A curve without keys evaluates to zero.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, ManyKeysFindTheirSegment) {
  std::vector<Keyframe> keys;
  for (int i = 0; i <= 20; ++i) keys.push_back({static_cast<float>(i), static_cast<float>(i * i), Interpolation::Linear});
  const AnimationCurve curve(keys);
  // The keys are squares joined by straight lines, so 13.5 gives 182.5, not 13.5 squared (182.25);
  // a neighbouring segment would miss by more than the tolerance.
  EXPECT_NEAR(curve.Evaluate(13.5f), (169.0f + 196.0f) / 2, 1e-4f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(19.75f), 361.0f + 0.75f * 39.0f, 1e-3f);
}

}  // namespace
}  // namespace gz
