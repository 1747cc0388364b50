// Bramko drawn: while the handles are shown, every drag point the child can grab is seen on the
// face, in front of the part it moves rather than buried inside the head.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend/gl/gl_offscreen_platform.h"
#include "game/rig/eye_controller_script.h"
#include "game/workshop/game_manager_script.h"
#include "tests/content/bramko/bramko_fixture.h"

namespace grimzel::test {
namespace {

class BramkoHandles : public BramkoSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(opened_);
    ASSERT_TRUE(platform_.Open(h.world(), 720, 1280))
        << "No offscreen OpenGL ES 3 context, so nothing can be rendered here: "
        << platform_.error();
  }
  void TearDown() override { platform_.Close(); }

  gz::Image StepAndRead() {
    h.Step();
    std::optional<gz::Image> frame = platform_.ReadFrame();
    return frame ? *frame : gz::Image();
  }

  gz::gl::GlOffscreenPlatform platform_;
};

// Share of the pixels within `radius` of `at` whose colour changed clearly between two frames.
float ChangedShare(const gz::Image& a, const gz::Image& b, gz::Vec2 at, int radius) {
  int changed = 0, total = 0;
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y > radius * radius) continue;
      const int px = static_cast<int>(at.x) + x, py = static_cast<int>(at.y) + y;
      const gz::Color p = a.GetPixel(px, py), q = b.GetPixel(px, py);
      ++total;
      if (std::fabs(p.r - q.r) > 0.1f || std::fabs(p.g - q.g) > 0.1f || std::fabs(p.b - q.b) > 0.1f)
        ++changed;
    }
  return static_cast<float>(changed) / static_cast<float>(total);
}

TEST_F(BramkoHandles, EveryGrabbableHandleIsDrawnWhileTheHandlesAreShown) {
  // The eyes hold still, so that only the handles change from one frame to the next.
  Component<EyeControllerScript>("EyeTarget").CanLook = false;
  h.Step(20);
  const gz::Image hidden = StepAndRead();
  Component<GameManagerScript>("Main Camera").ShowHandles = true;
  const gz::Image shown = StepAndRead();
  ASSERT_FALSE(hidden.IsEmpty());

  const char* const kHandles[] = {"NoseController",
                                  "EyeLid_L_top_Controller",
                                  "EyeLid_L_bot_Controller",
                                  "EyeLid_R_top_Controller",
                                  "EyeLid_R_bot_Controller",
                                  "L_EarController",
                                  "R_EarController",
                                  "EyebrowHandle",
                                  "MouthHandle",
                                  "L_Pupil",
                                  "R_Pupil"};
  for (const char* name : kHandles) {
    // A drag point is about fourteen pixels across its radius here; its inner part must show.
    const gz::Vec2 at = Screen(Object(name).transform().position());
    EXPECT_GT(ChangedShare(hidden, shown, at, 8), 0.3f) << name << " is not seen";
  }
}

}  // namespace
}  // namespace grimzel::test
