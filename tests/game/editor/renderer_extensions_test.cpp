/*
 * Places one square at chosen points and scales and compares how many of its corners count as
 * visible with a worked-out number. The three yes-or-no questions are then checked against that
 * same count: four corners for fully visible, at least two for half, at least one for visible.
 */
#include "game/photo/renderer_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace grimzel {
namespace {

// A 100 x 100 rectangle centred on a screen point, drawn straight in pixels (no camera), on the
// harness's 720 x 1280 screen.
struct Case {
  const char* what;
  gz::Vec2 centre;
  float scale;
  int corners;
};

// The margin is 50 px times the scale, the same as half the square's width, so all four corners
// count just while the centre is on the screen. The left and bottom limits are included and the
// right and top ones are not: a centre at x = 0 gives 4, at x = 720 gives 2.
TEST(RendererExtensions, CountsTheCornersInsideTheScreenWidenedByFiftyPixelsAScale) {
  const Case cases[] = {
      {"in the middle", {360, 640}, 1, 4},
      {"left corners on the widened left edge", {0, 640}, 1, 4},
      {"left corners just past it", {-0.5f, 640}, 1, 2},
      {"right corners on the widened right edge", {720, 640}, 1, 2},
      {"right corners just inside it", {719.5f, 640}, 1, 4},
      {"bottom corners on the widened bottom edge", {360, 0}, 1, 4},
      {"top corners on the widened top edge", {360, 1280}, 1, 2},
      {"scale 5 reaching 250 px past the left", {0, 640}, 5, 4},
      {"scale 5 reaching 251 px past the left", {-1, 640}, 5, 2},
      {"scale 5 reaching 250 px past the top, just inside", {360, 1279.5f}, 5, 4},
      {"one corner left inside", {770, 1330}, 1, 1},
      {"far off", {5000, 640}, 1, 0},
  };
  gz::test::Harness h;
  gz::GameObject& g = h.world().CreateObject("Rect");
  auto& rect = g.AddComponent<gz::RectTransform>();
  rect.SetSizeDelta({100, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.transform().SetPosition({c.centre.x, c.centre.y, 0});
    rect.SetLocalScale({c.scale, c.scale, 1});
    EXPECT_EQ(RendererExtensions::CountCornersVisibleFrom(rect, nullptr), c.corners);
    EXPECT_EQ(RendererExtensions::IsFullyVisibleFrom(rect, nullptr), c.corners == 4);
    EXPECT_EQ(RendererExtensions::IsHalfVisibleFrom(rect, nullptr), c.corners > 1);
    EXPECT_EQ(RendererExtensions::IsVisibleFrom(rect, nullptr), c.corners > 0);
  }
}

}  // namespace
}  // namespace grimzel
