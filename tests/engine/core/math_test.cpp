// The engine's math conventions: comparisons, rotation order, projections.

#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace gz {
namespace {

TEST(Math, ApproximatelyUsesARelativeToleranceAndTwoZerosAreEqual) {
  // The tolerance grows with the values: 1000 and 1000.0005 differ by 0.0005 but only by 5e-7 of
  // their size, so they are equal, while 1 and 1.000002 differ by 2e-6 and are not. Near zero
  // hardly any slack is left, so 0 and 1e-30 differ.
  const struct {
    float a, b;
    bool equal;
  } cases[] = {
      {0.0f, 0.0f, true},     {0.0f, -0.0f, true},     {1.0f, 1.0000005f, true},
      {1.0f, 1.000002f, false}, {1000.0f, 1000.0005f, true}, {0.0f, 1e-30f, false},
      {1e-6f, 1.0000005e-6f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  // Vectors compare with a small tolerance: 0.000009 apart is still equal, 0.00002 is not. Other
  // EXPECT_EQ checks on vectors lean on this.
  EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000009f));
  EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.00002f));
}

TEST(Math, EulerAnglesApplyZThenXThenY) {
  // z turns +x to +y; then x (90°) turns +y to +z; then y (90°) turns +z to +x.
  Quat q = Quat::Euler(90, 90, 90);
  EXPECT_EQ(q * Vec3(1, 0, 0), Vec3(1, 0, 0));
  EXPECT_EQ(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  EXPECT_EQ(Quat::Euler(-90, 0, 0) * Vec3::Forward(), Vec3::Up());
  const Vec3 angles[] = {{10, 20, 30}, {80, 200, 340}, {300, 45, 10}};
  // Compares the rotations and not the angles, since different angle triples can describe the same
  // rotation.
  for (Vec3 a : angles) EXPECT_TRUE(Quat::Euler(Quat::Euler(a).EulerAngles()) == Quat::Euler(a));
}

TEST(Math, LookRotationPointsForwardWithUpNearWorldUp) {
  Vec3 d = Vec3(1, 0.5f, 2).Normalized();
  Quat q = Quat::LookRotation(d);
  EXPECT_EQ(q * Vec3::Forward(), d);
  // A right axis with no height means the rotation adds no roll.
  EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-5f);
  EXPECT_GT((q * Vec3::Up()).y, 0.0f);
  // Looking straight up is the special case: forward is parallel to world up, so their cross
  // product gives no right axis.
  EXPECT_EQ(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  EXPECT_TRUE(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f) == Quat::Euler(0, 45, 0));
}

TEST(Math, ProjectionsPutTheFrustumIntoClipSpace) {
  Mat4 p = Mat4::Perspective(60, 0.5625f, 0.3f, 100);
  // The view looks along +z: the near plane at 0.3 lands on depth -1 and the far plane at 100 on
  // +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  Mat4 id = m * m.Inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

TEST(Math, RandomRangesIncludeBothFloatEndsAndExcludeTheWholeNumberTop) {
  RandomGenerator g(42);
  bool saw_top = false;
  // So many draws make it practically certain that 2, the highest whole number allowed, turns up.
  for (int i = 0; i < 20000; ++i) {
    const int v = g.Range(0, 3);
    ASSERT_TRUE(v >= 0 && v < 3);
    saw_top |= v == 2;
    const float f = g.Range(-1.0f, 1.0f);
    ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
  }
  EXPECT_TRUE(saw_top);
  // An empty range gives its lower end.
  EXPECT_EQ(g.Range(5, 5), 5);
  RandomGenerator a(7), b(7);
  EXPECT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
}  // namespace gz
