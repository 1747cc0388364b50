#include "engine/paint/stroke_gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace gz {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = std::numeric_limits<float>::max();
const Rect kScreen{0, 0, 720, 1280};

// Where a finger's step can come from: a touch screen's glitch, or a replayed script with any
// number in it. Every plan is small, lands on the screen, and ends where the finger is seen last.
TEST(StrokeGap, AnyStepOfTheFingerIsFilledWithABoundedNumberOfStampsOnTheScreen) {
  const struct {
    const char* what;
    Vec2 from, to;
    int stamps;           // -1: any number up to the bound
    std::optional<Vec2> last;  // the last stamp, when there is one
  } cases[] = {
      {"a first touch", {360, 640}, {360, 640}, 1, Vec2{360, 640}},
      {"a slow step", {360, 640}, {400, 640}, 10, Vec2{400, 640}},
      {"a swipe across the screen in one frame", {0, 0}, {720, 1280}, 256, Vec2{720, 1280}},
      {"to three billion pixels left", {360, 640}, {-3.2e9f, 640}, 90, Vec2{0, 640}},
      {"to a hundred million pixels up and right", {360, 640}, {1e8f + 360, 1e8f + 640}, 127, Vec2{720, 1000}},
      {"to the largest float", {360, 640}, {kHuge, 640}, 90, Vec2{720, 640}},
      {"from far away back onto the screen", {-1e9f, 640}, {360, 640}, 90, Vec2{360, 640}},
      {"between two far points, across the screen", {-1e9f, 640}, {1e9f, 640}, 180, Vec2{720, 640}},
      {"between two far points, past the screen", {-1e9f, -5e8f}, {-2e9f, 1e9f}, 0, std::nullopt},
      // Even a double cannot place the screen on a line that long: the plan stays small.
      {"across the largest floats", {-kHuge, -kHuge}, {kHuge, kHuge}, -1, std::nullopt},
      {"to infinity", {360, 640}, {kInf, 640}, 0, std::nullopt},
      {"to minus infinity", {360, 640}, {360, -kInf}, 0, std::nullopt},
      {"to not a number", {360, 640}, {kNaN, 640}, 0, std::nullopt},
      {"from not a number: starts afresh", {kNaN, kNaN}, {100, 200}, 1, Vec2{100, 200}},
      {"from infinity: starts afresh", {kInf, 0}, {100, 200}, 1, Vec2{100, 200}},
  };
  for (const auto& c : cases) {
    const StrokeGapDef def{.spacing = 4.0f, .max_stamps = 256, .area = kScreen};
    const StrokeGap gap = PlanStrokeGap(c.from, c.to, def);
    EXPECT_GE(gap.stamps, 0) << c.what;
    EXPECT_LE(gap.stamps, def.max_stamps) << c.what;
    if (c.stamps >= 0) {
      EXPECT_EQ(gap.stamps, c.stamps) << c.what;
    }
    for (int i = 1; i <= gap.stamps; ++i) {
      const Vec2 p = gap.At(i);
      ASSERT_TRUE(kScreen.ContainsClosed(p)) << c.what << ": stamp " << i << " at " << p.x << ", " << p.y;
    }
    if (c.last) {
      ASSERT_GT(gap.stamps, 0) << c.what;
      EXPECT_NEAR(gap.At(gap.stamps).x, c.last->x, 1e-3f) << c.what;
      EXPECT_NEAR(gap.At(gap.stamps).y, c.last->y, 1e-3f) << c.what;
    }
  }
}

// Stamps are evenly spread at about the spacing asked for, and never closer than half a pixel
// however small (or broken) the spacing.
TEST(StrokeGap, StampsKeepTheirSpacingAndABrokenSpacingStillEnds) {
  const StrokeGap even = PlanStrokeGap({100, 100}, {100, 200}, {.spacing = 4.0f, .area = kScreen});
  ASSERT_EQ(even.stamps, 25);
  for (int i = 1; i <= even.stamps; ++i) EXPECT_NEAR(even.At(i).y, 100.0f + 4.0f * i, 1e-3f);

  for (const float spacing : {0.0f, -3.0f, 1e-30f, kNaN, kInf}) {
    const StrokeGap gap = PlanStrokeGap({0, 0}, {100, 0}, {.spacing = spacing, .area = kScreen});
    EXPECT_GE(gap.stamps, 1) << spacing;
    EXPECT_LE(gap.stamps, 200) << spacing;
  }
}

}  // namespace
}  // namespace gz
