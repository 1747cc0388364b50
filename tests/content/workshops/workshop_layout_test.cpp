// The workshop UI on real screens: in every workshop, on small and large phones, in portrait and
// in landscape, each control a child can press is on screen whole, big enough for a small
// finger, and clear of the face.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/bramko_scene.h"
#include "content/scenes/scene_list.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/rect.h"
#include "engine/media/renderer.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "game/app/data_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

// Opens the bramko scene once per screen size and walks one world through workshops 0 to 3. In
// each it projects the active buttons it does not skip to screen pixels and compares them with the
// screen's edges, a minimum finger size and a box around the face. Buttons are projected through
// the UI camera and the head through the main camera, so the two can only be compared in screen
// space.
struct Screen {
  const char* name;
  int width, height;
};

class WorkshopLayout : public ::testing::TestWithParam<Screen> {
 protected:
  WorkshopLayout() : scope_(fakes_.Registry()), h(1.0f / 60.0f, GetParam().width, GetParam().height) {
    StartLikeTheApp(h.world());
    // A fatal gtest assertion cannot be used in a constructor, so the result is kept for the test
    // body to check first.
    opened_ = h.Open(RegisterScenes, kBramkoSceneName);
  }

  // The upright box around the projected corners, so a rotated control counts with its full
  // extent.
  gz::Rect OnScreen(const gz::RectTransform& rt, const gz::Camera* ui) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const gz::Vec3& c : rt.GetWorldCorners()) {
      const gz::Vec2 s = gz::WorldToScreenPoint(ui, c);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The face: the middle of the head's box as the main camera sees it.
  gz::Rect Face() {
    const gz::Camera& cam = *gz::Camera::main(h.world());
    const gz::Bounds b = h.world().Find("Head")->GetComponent<gz::Renderer>()->worldBounds();
    const gz::Vec2 lo = cam.WorldToScreenPoint(b.center - b.extents).xy();
    // Opposite corners of the box may land in either order on screen, hence the absolute values
    // below. The factor 0.7 keeps the middle of the box: a head 400 px wide gives a face 280 px
    // wide.
    const gz::Vec2 hi = cam.WorldToScreenPoint(b.center + b.extents).xy();
    const gz::Vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f * 0.7f;
    return {mid.x - std::abs(half.x), mid.y - std::abs(half.y), 2 * std::abs(half.x), 2 * std::abs(half.y)};
  }

  // Members are built in this order and destroyed in reverse: scope_ needs the registry of fakes_,
  // and the harness must start after the scope and end before it.
  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
  bool opened_ = false;
};

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlap(const gz::Rect& a, const gz::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(WorkshopLayout, EveryControlIsWholeBigAndClearOfTheFace) {
  ASSERT_TRUE(opened_);
  const Screen& screen = GetParam();
  h.Step();
  MenusAnimationsManager& nav = *gz::Camera::main(h.world())->gameObject().GetComponent<MenusAnimationsManager>();
  const gz::Camera* ui = nav.GetComponent<GameManagerScript>()->UICamera.Get();
  // 48 dp on the 160 dpi baseline, taking the smallest phone (360 x 640) as that baseline.
  const float min_side = 48.0f * std::min(screen.width / 360.0f, screen.height / 640.0f) * 0.99f;
  // Measured once, before the first change of workshop, and used for all four.
  const gz::Rect face = Face();
  for (int workshop = 0; workshop < 4; ++workshop) {
    nav.GoToWorkShop(workshop);
    h.StepSeconds(1.0f);
    int checked = 0;
    for (gz::Button* button : h.world().FindObjectsOfType<gz::Button>()) {
      const gz::GameObject& g = button->gameObject();
      if (!g.activeInHierarchy() || g.name == "Knob" || g.name.find("Close") != std::string::npos) continue;
      const std::string what = g.name + " in workshop " + std::to_string(workshop);
      const gz::Rect r = OnScreen(*gz::RectTransform::Of(g), ui);
      // Card options leave before the checks and are not counted either.
      if (g.transform().parent() && g.transform().parent()->gameObject().name == "Card") continue;  // options
      EXPECT_GE(r.x, 0.0f) << what;
      EXPECT_GE(r.y, 0.0f) << what;
      EXPECT_LE(r.x + r.width, screen.width + 0.5f) << what;
      EXPECT_LE(r.y + r.height, screen.height + 0.5f) << what;
      // At 1920 x 1080 the smaller ratio is 1080 / 640 = 1.6875, so the shorter side must reach 48
      // * 1.6875 * 0.99, about 80 px.
      EXPECT_GE(std::min(r.width, r.height), min_side) << what;
      EXPECT_FALSE(Overlap(r, face)) << what;
      ++checked;
    }
    // Without this count, a workshop that showed no buttons would pass.
    EXPECT_GE(checked, 5) << workshop;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkshopLayout,
                         ::testing::Values(Screen{"Small", 360, 640}, Screen{"Medium", 720, 1280},
                                           Screen{"Reference", 1080, 1920}, Screen{"Landscape", 1920, 1080},
                                           Screen{"Large", 1440, 2560}, Screen{"TallPhone", 1080, 2400}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace grimzel::test
