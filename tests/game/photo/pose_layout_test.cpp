// The pose workshop's controls on real screens from 9:21 to 21:9: in the pose view and in the
// selfie, in every pose, each control is on screen whole and clear of every other button; in
// landscape (and square) none covers any part of the character's box as the camera sees it, and
// in portrait the selfie's way out does not either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "content/characters/character_list.h"
#include "content/scenes/scene_list.h"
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
#include "game/paint/hair_system_script.h"
#include "game/photo/pose_controls_layout.h"
#include "game/workshop/camera_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

struct Case {
  const char* screen;
  int width, height;
  const char* character;  // a workshop scene's name
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.screen << " " << c.character; }

bool Overlap(const gz::Rect& a, const gz::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const gz::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
         std::to_string(r.height);
}

// A character's workshop scene as the game opens it, on a screen of the given size.
class PoseScene : public ::testing::Test {
 protected:
  PoseScene(int width, int height, const char* character)
      : scope_(fakes_.Registry()), h(1.0f / 60.0f, width, height) {
    StartLikeTheApp(h.world());
    opened_ = h.Open(RegisterScenes, character);
  }

  GameManagerScript& manager() { return *gz::Camera::main(h.world())->gameObject().GetComponent<GameManagerScript>(); }
  MenusAnimationsManager& nav() { return *manager().GetComponent<MenusAnimationsManager>(); }

  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
  bool opened_ = false;
};

class PoseLayout : public PoseScene, public ::testing::WithParamInterface<Case> {
 protected:
  PoseLayout() : PoseScene(GetParam().width, GetParam().height, GetParam().character) {}

  gz::Rect Box(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

  gz::Rect OnScreen(const gz::RectTransform& rt) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const gz::Vec3& c : rt.GetWorldCorners()) {
      const gz::Vec2 s = gz::WorldToScreenPoint(manager().UICamera.Get(), c);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return Box(x0, y0, x1, y1);
  }

  // Every corner of every box the object draws (for the character: head, hair, ears, body,
  // arms, legs), as the main camera sees it.
  gz::Rect Seen(const char* object) { return Seen(h.world().Find(object)->GetComponentsInChildren<gz::Renderer>()); }
  gz::Rect Seen(gz::Renderer& part) { return Seen(std::vector<gz::Renderer*>{&part}); }
  gz::Rect Seen(const std::vector<gz::Renderer*>& renderers) {
    const gz::Camera& cam = *gz::Camera::main(h.world());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (gz::Renderer* r : renderers) {
      const gz::Bounds b = r->worldBounds();
      for (int i = 0; i < 8; ++i) {
        const gz::Vec3 corner{b.center.x + (i & 1 ? 1 : -1) * b.extents.x, b.center.y + (i & 2 ? 1 : -1) * b.extents.y,
                              b.center.z + (i & 4 ? 1 : -1) * b.extents.z};
        const gz::Vec2 s = cam.WorldToScreenPoint(corner).xy();
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
      }
    }
    return Box(x0, y0, x1, y1);
  }

  static bool IsHair(const gz::Renderer& r) {
    for (const gz::Transform* t = &r.transform(); t; t = t->parent())
      if (t->gameObject().name == "Hair") return true;
    return false;
  }

  // The pose workshop's visible controls, its card included.
  std::vector<gz::RectTransform*> PoseControls() {
    std::vector<gz::RectTransform*> out;
    for (gz::RectTransform* rt : manager().NewPosePanel->GetComponentsInChildren<gz::RectTransform>()) {
      const gz::GameObject& g = rt->gameObject();
      if ((g.GetComponent<gz::Button>() && g.name != "Knob") || g.name == "TrayCard") out.push_back(rt);
    }
    return out;
  }

  // On screen whole, and in landscape off the character; in portrait the selfie's way out is off
  // every part of it but the hair (the character fills a portrait screen's width, and the box of
  // a crest of spikes reaches the top row where the way out sits above the head).
  void CheckPlace(const gz::Rect& r, const gz::Rect& body, const std::string& what) {
    const Case& c = GetParam();
    EXPECT_GE(r.x, -0.5f) << what;
    EXPECT_GE(r.y, -0.5f) << what;
    EXPECT_LE(r.x + r.width, c.width + 0.5f) << what;
    EXPECT_LE(r.y + r.height, c.height + 0.5f) << what;
    if (c.width >= c.height)
      EXPECT_FALSE(Overlap(r, body)) << what << ": " << Show(r) << " over the character " << Show(body);
    else if (what.rfind("CloseSelfieButton", 0) == 0)
      for (gz::Renderer* part : h.world().Find("Character")->GetComponentsInChildren<gz::Renderer>())
        if (!IsHair(*part)) EXPECT_FALSE(Overlap(r, Seen(*part))) << what << " over " << part->gameObject().name;
  }

  void Check(const std::string& where) {
    const gz::Rect body = Seen("Character");
    // The editor shows the picture of this moment under its share button.
    CheckPlace(OnScreen(*gz::RectTransform::Of(*manager().ShareBtn)), body, "the editor's share button in " + where);
    // In landscape the background cord's knob, pulled straight down, passes over no control.
    const gz::GameObject* knob = nullptr;
    for (gz::Button* b : nav().RT_Pose_Background->gameObject().GetComponentsInChildren<gz::Button>())
      if (b->gameObject().name == "Knob") knob = &b->gameObject();
    const gz::Rect path = knob ? OnScreen(*gz::RectTransform::Of(*knob)) : gz::Rect{};
    const bool landscape = GetParam().width >= GetParam().height;
    int checked = 0;
    for (gz::RectTransform* control : PoseControls()) {
      const gz::GameObject& g = control->gameObject();
      const std::string what = g.name + " in " + where;
      const gz::Rect r = OnScreen(*control);
      CheckPlace(r, body, what);
      if (landscape && knob && &g != knob)
        EXPECT_FALSE(r.x < path.x + path.width && path.x < r.x + r.width) << what << " lies on the cord's way down";
      // Nothing else a finger could press lies on a button (the card lies under its poses).
      if (g.name != "TrayCard" && g.name != "PermissionButton")
        for (gz::Button* other : h.world().FindObjectsOfType<gz::Button>()) {
          const gz::GameObject& o = other->gameObject();
          if (&o == &g || !o.activeInHierarchy() || o.name == "PermissionButton") continue;
          EXPECT_FALSE(Overlap(r, OnScreen(*gz::RectTransform::Of(o)))) << what << " lies on " << o.name;
        }
      ++checked;
    }
    EXPECT_GE(checked, 5) << where;
  }
};

TEST_P(PoseLayout, ControlsStayOnScreenAndClearOfTheCharacterInEveryPose) {
  ASSERT_TRUE(opened_);
  h.Step();
  nav().GoToWorkShop(3);
  h.StepSeconds(1.5f);
  const Case& c = GetParam();
  EXPECT_EQ(h.world().Find("PoseControlsLayout")->GetComponent<PoseControlsLayout>()->B_Landscape, c.width >= c.height);
  for (const char* view : {"the pose view", "the selfie"}) {
    if (std::string(view) == "the selfie") {
      nav().OSelfie();
      h.StepSeconds(1.0f);
    }
    for (int pose = 0; pose < 4; ++pose) {
      Check(std::string(view) + ", pose " + std::to_string(pose));
      nav().NextPose();
      h.StepSeconds(0.6f);
    }
  }
}

class PoseLayoutTurn : public PoseScene {
 protected:
  PoseLayoutTurn() : PoseScene(720, 1280, "bramko") {}
};

// Turning the screen over re-lays the controls, and the tray still slides out and back by its
// anchored position alone.
TEST_F(PoseLayoutTurn, TurningTheScreenMovesTheControlsAndTheTrayStillSlides) {
  ASSERT_TRUE(opened_);
  h.Step();
  auto& layout = *h.world().Find("PoseControlsLayout")->GetComponent<PoseControlsLayout>();
  nav().GoToWorkShop(3);
  h.StepSeconds(1.5f);
  gz::RectTransform& capture = *gz::RectTransform::Of(*h.world().Find("CaptureButton"));
  const gz::Vec2 portrait_anchor = capture.anchorMin();
  EXPECT_FALSE(layout.B_Landscape);
  h.world().input().SetScreenSize(1280, 720);
  h.Step();
  EXPECT_TRUE(layout.B_Landscape);
  EXPECT_NE(capture.anchorMin(), portrait_anchor);
  const gz::Vec2 rest = nav().RT_Pose_Table->anchoredPosition();
  nav().GoToWorkShop(2);
  h.StepSeconds(1.5f);
  EXPECT_FALSE(nav().RT_Pose_Table->gameObject().activeSelf());
  nav().GoToWorkShop(3);
  h.StepSeconds(1.5f);
  EXPECT_EQ(nav().RT_Pose_Table->anchoredPosition(), rest);
  EXPECT_TRUE(capture.gameObject().activeInHierarchy());
  h.world().input().SetScreenSize(720, 1280);
  h.Step();
  EXPECT_EQ(capture.anchorMin(), portrait_anchor);
}

// The rig follows the head the hair system foams: leaving the pose workshop measures how far
// it has gone from where it started.
TEST_F(PoseLayoutTurn, TheCameraRigFollowsTheHairSystemsHead) {
  ASSERT_TRUE(opened_);
  h.Step();
  gz::Transform& head = manager().Sc_HairSystem->HeadParent->transform();
  ASSERT_EQ(head.gameObject().name, "Head");
  // The animator moves the head's pivot, never the head in it, so this lift stays.
  head.SetLocalPosition(head.localPosition() + gz::Vec3{0, 0.5f, 0});
  nav().GoToWorkShop(3);
  h.StepSeconds(1.0f);
  nav().GoToWorkShop(2);
  h.StepSeconds(0.3f);
  const gz::Vec3 moved = manager().CameraSystemManager->HeadDifference;
  EXPECT_NEAR(moved.y, 0.5f, 0.1f);  // and the idle's small sway
  EXPECT_LT(std::abs(moved.x), 0.1f);
  EXPECT_FALSE(h.log().Contains("no head to follow"));
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {{"Tall9x21", 540, 1260, "bramko"},  {"Phone9x16", 720, 1280, "bramko"},
                             {"Tablet3x4", 960, 1280, "bramko"}, {"Square", 1000, 1000, "bramko"},
                             {"Tablet4x3", 1280, 960, "bramko"}, {"Landscape16x9", 1280, 720, "bramko"},
                             {"Wide21x9", 1680, 720, "bramko"}};
  // The narrowest room beside the character is on a square screen, and above its head on a
  // 9:16 one: every character there.
  for (const CharacterDef* c : AllCharacters())
    if (c->name != "bramko") {
      cases.push_back({"Square", 1000, 1000, c->name.c_str()});
      cases.push_back({"Phone9x16", 720, 1280, c->name.c_str()});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, PoseLayout, ::testing::ValuesIn(Cases()),
                         [](const auto& tc) { return std::string(tc.param.screen) + "_" + tc.param.character; });

}  // namespace
}  // namespace grimzel::test
