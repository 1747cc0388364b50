// The game's real flow scenes: the build order, the splash leaving for the loading scene, the
// selection showing every character and loading the one tapped, and the workshop's
// change-character button going back.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/characters/character_list.h"
#include "content/scenes/character_selection_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/scene_list.h"
#include "content/scenes/splash_scene.h"
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "game/flow/animated_logo_manager.h"
#include "game/flow/character_select.h"
#include "game/workshop/game_manager_script.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"

namespace grimzel {
namespace {

class FlowScenes : public ::testing::Test {
 protected:
  FlowScenes() : scope_(fakes_.Registry()) {
    test::StartLikeTheApp(h.world());
    RegisterScenes(h.world().sceneRegistry());
    h.SetScreenPointResolver([this](gz::GameObject& g) -> std::optional<gz::Vec2> {
      gz::Camera* cam = gz::Camera::main(h.world());
      if (!cam) return std::nullopt;
      const gz::Vec3 p = cam->WorldToScreenPoint(g.transform().position());
      if (p.z <= 0) return std::nullopt;
      return gz::Vec2{p.x, p.y};
    });
  }
  std::string Active() { return h.world().activeScene()->name(); }
  bool OpenedWithin(const std::string& scene, int frames) {
    return h.StepUntil([&] { return Active() == scene; }, frames);
  }

  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
};

TEST_F(FlowScenes, AreRegisteredInBuildOrderWithEveryCharacterAfterTheSelection) {
  gz::SceneRegistry& r = h.world().sceneRegistry();
  EXPECT_EQ(r.IndexOf(kSplashSceneName), 0);
  EXPECT_EQ(r.IndexOf(kLoadingSceneName), 1);
  EXPECT_EQ(r.IndexOf(kCharacterSelectionSceneName), 2);
  int index = 3;
  for (const CharacterDef* c : AllCharacters()) EXPECT_EQ(r.IndexOf(c->name), index++) << c->name;
}

TEST_F(FlowScenes, TheSplashPlaysItsLogoThenTheLoadingSceneLeadsToTheSelection) {
  ASSERT_TRUE(h.world().OpenScene(kSplashSceneName));
  h.StepSeconds(2.5f);
  EXPECT_EQ(Active(), kSplashSceneName);
  EXPECT_EQ(h.world().Find("Canvas/Logo"), nullptr);  // the still logo stays hidden
  EXPECT_TRUE(OpenedWithin(kLoadingSceneName, 60));
  // The loading scene's wait, then a background load of a few frames.
  h.StepSeconds(kLoadingWaitSeconds - 0.1f);
  EXPECT_EQ(Active(), kLoadingSceneName);
  EXPECT_TRUE(OpenedWithin(kCharacterSelectionSceneName, 20));
}

// What the splash shows in the frame it leaves, read after its Update.
class SplashWatch : public gz::Behaviour {
  GZ_COMPONENT(SplashWatch)
 public:
  bool* still_logo_shown = nullptr;
  void LateUpdate() override {
    gz::GameObject* logo = world().Find("Canvas/Logo");
    *still_logo_shown = logo && GetComponent<AnimatedLogoManager>()->activate;
  }
};

TEST_F(FlowScenes, ASplashVideoThatCannotBePreparedShowsTheStillLogoAndLeavesAtOnce) {
  bool still_logo_shown = false;
  h.world().sceneRegistry().Register("BrokenSplash", [&](gz::Scene& s) {
    BuildSplashSceneWith(s, {.source = "file:///nowhere/logo.mp4"});
    s.roots().front()->AddComponent<SplashWatch>().still_logo_shown = &still_logo_shown;
  });
  ASSERT_TRUE(h.world().OpenScene("BrokenSplash"));
  h.Step();
  EXPECT_TRUE(still_logo_shown);
  EXPECT_EQ(Active(), kLoadingSceneName);
  EXPECT_TRUE(h.log().Contains("cannot be prepared"));
}

TEST_F(FlowScenes, TappingEachHeadLoadsThatCharactersWorkshopAndTheButtonComesBack) {
  ASSERT_TRUE(h.world().OpenScene(kCharacterSelectionSceneName));
  h.Step(40);  // the heads are built and the cover has faded enough
  for (const CharacterDef* c : AllCharacters()) {
    SCOPED_TRACE(c->id);
    ASSERT_TRUE(h.world().Find("Portraits/" + c->id + "/Character/HeadPivot/Head"));
    ASSERT_TRUE(h.TapObject("Portraits/" + c->id));
    ASSERT_TRUE(OpenedWithin(c->name, 20));
    auto* manager = gz::Camera::main(h.world())->gameObject().GetComponent<GameManagerScript>();
    EXPECT_EQ(manager->CharacterID, c->number);
    h.Step(40);
    gz::GameObject* button = h.world().Find("Canvas/ChangeCharacterButton");
    ASSERT_NE(button, nullptr);
    // A real touch on it, top left (265, 100 below the top of the 1080 x 1920 layout): the
    // fading cover over it lets the touch through.
    h.Tap({265.0f * 720 / 1080, 1280 - 100.0f * 720 / 1080});
    ASSERT_TRUE(OpenedWithin(kCharacterSelectionSceneName, 20));
    h.Step(40);
  }
}

}  // namespace
}  // namespace grimzel
