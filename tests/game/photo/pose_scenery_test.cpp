// The pose workshop's picture on real screens from 9:21 to 21:9: at the pose workshop it covers
// the whole screen, and from the hair workshop beside it none of it shows (on a wide screen the
// neighbouring panel is in view).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/renderer.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/photo/pose_scenery_fit.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

struct Screen {
  const char* name;
  int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// Where a renderer's box lands on the screen: (x0, y0, x1, y1) in pixels.
gz::Vec4 OnScreen(const gz::Camera& camera, const gz::Renderer& r) {
  const gz::Bounds b = r.worldBounds();
  gz::Vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
  for (int c = 0; c < 8; ++c) {
    const gz::Vec3 corner{c & 1 ? b.Max().x : b.Min().x, c & 2 ? b.Max().y : b.Min().y,
                          c & 4 ? b.Max().z : b.Min().z};
    const gz::Vec3 p = camera.WorldToScreenPoint(corner);
    box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
  }
  return box;
}

class PoseScenery : public ::testing::TestWithParam<Screen> {
 protected:
  PoseScenery() : scope_(fakes_.Registry()), h(1.0f / 60.0f, GetParam().width, GetParam().height) {
    StartLikeTheApp(h.world());
    opened_ = h.Open(RegisterScenes, "bramko");
  }
  MenusAnimationsManager& nav() {
    return *gz::Camera::main(h.world())->gameObject().GetComponent<MenusAnimationsManager>();
  }

  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
  bool opened_ = false;
};

TEST_P(PoseScenery, ThePictureCoversThePoseWorkshopAndStaysOutOfTheNextOne) {
  ASSERT_TRUE(opened_);
  const Screen& s = GetParam();
  h.Step();
  gz::Renderer& picture = *h.world().Find("PosePicture")->GetComponent<gz::Renderer>();
  nav().GoToWorkShop(3);
  h.StepSeconds(2.0f);  // the strip's slide and the camera's glide to the pose view
  const gz::Camera& camera = *gz::Camera::main(h.world());
  ASSERT_TRUE(picture.IsVisible()) << s.name;
  const gz::Vec4 box = OnScreen(camera, picture);
  EXPECT_LE(box.x, 0.0f) << s.name << ": the left of the screen shows past the picture";
  EXPECT_LE(box.y, 0.0f) << s.name << ": the bottom";
  EXPECT_GE(box.z, static_cast<float>(s.width)) << s.name << ": the right";
  EXPECT_GE(box.w, static_cast<float>(s.height)) << s.name << ": the top";

  nav().GoToWorkShop(2);
  h.StepSeconds(2.0f);
  const gz::Vec4 away = OnScreen(camera, picture);
  const bool on_screen = away.x < static_cast<float>(s.width) && away.z > 0.0f && away.y < static_cast<float>(s.height) &&
                         away.w > 0.0f;
  EXPECT_FALSE(picture.IsVisible() && on_screen) << s.name << ": the pose picture shows in the hair workshop";

  nav().GoToWorkShop(3);  // and it comes back
  h.StepSeconds(2.0f);
  EXPECT_TRUE(picture.IsVisible()) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, PoseScenery,
                         ::testing::Values(Screen{"9x21", 540, 1260}, Screen{"9x16", 720, 1280},
                                           Screen{"3x4", 900, 1200}, Screen{"1x1", 1000, 1000},
                                           Screen{"16x9", 1920, 1080}, Screen{"21x9", 2520, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoseSceneryFit, TheCoverScaleFitsTheWiderOrTallerSideAndNeverShrinks) {
  struct Case {
    float view_width, view_height, offset_y, expected;
  };
  for (const Case& c : {Case{8, 14, 0, 1},        // a portrait view inside the panel
                        Case{24, 13.5f, 0, 2.5f},  // landscape: the width decides
                        Case{8, 20, 0, 20.0f / 17}, // taller than the panel
                        Case{8, 14, 1.5f, 1},       // off middle, still inside
                        Case{8, 16, 1, 18.0f / 17}}) {
    EXPECT_FLOAT_EQ(PoseSceneryFit::CoverScale(9.6f, 17, c.view_width, c.view_height, c.offset_y), c.expected)
        << c.view_width << " x " << c.view_height << " off " << c.offset_y;
  }
  EXPECT_FLOAT_EQ(PoseSceneryFit::CoverScale(0, 17, 8, 14, 0), 1.0f);  // no panel: as it is
}

}  // namespace
}  // namespace grimzel::test
