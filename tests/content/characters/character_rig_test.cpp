// Every character's face rig as the scene wires it: the start-up wiring over the real objects, a
// shape handle dragged and let go, the mouth shaped by a finger on the mouth, and a pupil dragged
// across its eyeball and off it.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/services/preference_store.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

constexpr float kUnit = 128.0f;  // a tenth of the screen's height

class CharacterRig : public CharacterSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(opened_);
    h.Step();
  }
  GameManagerScript& manager() { return Component<GameManagerScript>("Main Camera"); }
  gz::Animator& animator() { return Component<gz::Animator>("Character"); }
  Vec2 ScreenOf(const std::string& name) { return Screen(Object(name).transform().position()); }
  void ExpectNoWarnings() {
    for (const auto& line : h.log().Lines())
      EXPECT_LT(line.level, gz::LogLevel::Warning) << line.text;
  }
};

// The opening reset activates all four mouth groups, and they stay so until a drag narrows them
// to the one the finger took.
TEST_P(CharacterRig, TheWiringFindsEveryControllerAndADragNarrowsTheMouthGroups) {
  GameManagerScript& m = manager();
  for (const auto& c : GameManagerScript::kFaceControllers) {
    ASSERT_TRUE(m.*c.field) << c.object_name;
    EXPECT_EQ((m.*c.field)->name, c.object_name);
  }
  EXPECT_EQ(m.Sc_EyeController.Get(), &Component<EyeControllerScript>("EyeTarget"));
  ASSERT_TRUE(m.Sc_DragSystem);
  const DragSystem& drag = *m.Sc_DragSystem;
  for (const auto* handle :
       {&drag.MouthHandle, &drag.SmileHandle, &drag.GrinHandle, &drag.ZigzagHandle})
    EXPECT_TRUE(*handle);
  ASSERT_TRUE(drag.Mouth && drag.Smile && drag.Grin && drag.Zigzag);
  for (const auto* group : {&drag.Mouth, &drag.Smile, &drag.Grin, &drag.Zigzag})
    EXPECT_TRUE((*group)->activeSelf());

  const Vec2 from = ScreenOf("MouthHandle");
  h.TouchBegin(0, from);
  h.Step();
  h.TouchMove(0, from + Vec2{0, -40});
  h.Step(2);
  h.TouchEnd(0, from + Vec2{0, -40});
  h.Step();
  EXPECT_TRUE(drag.Mouth->activeSelf());
  EXPECT_FALSE(drag.Smile->activeSelf());
  EXPECT_FALSE(drag.Grin->activeSelf());
  EXPECT_FALSE(drag.Zigzag->activeSelf());
}

// The brow handle pulled far up holds the brows at the top of their range; let go, they spring
// back to nine tenths of it.
TEST_P(CharacterRig, ABrowPulledPastItsRangeIsHeldAtTheTopAndSpringsBackOnRelease) {
  const Vec2 from = ScreenOf("EyebrowHandle");
  h.TouchBegin(0, from);
  h.Step();
  for (int i = 1; i <= 6; ++i) {
    h.TouchMove(0, from + Vec2{0, 60.0f * static_cast<float>(i)});
    h.Step();
  }
  h.Step(3);
  EXPECT_FLOAT_EQ(animator().GetFloat("eyebrow_y"), 1.0f);
  h.TouchEnd(0, from + Vec2{0, 360});
  h.Step();
  h.StepSeconds(0.5f);
  EXPECT_NEAR(animator().GetFloat("eyebrow_y"), 0.9f, 1e-4f);
  EXPECT_EQ(Object("EyebrowHandle").transform().localPosition(), Vec3());
  ExpectNoWarnings();
}

// A finger on the right of the mouth, moved up and out by half a unit each, lifts the right
// corner and stretches the right grin; the release stores the face.
TEST_P(CharacterRig, AFingerOnTheMouthShapesItsCornerAndGrin) {
  const Vec3 mouth = Object("MouthCollider").transform().position();
  const Vec2 at = Screen(mouth + Vec3{0.25f, 0, 0});
  h.TouchBegin(0, at);
  h.Step();
  ASSERT_NE(Component<NewGrimaceSystem>("MouthSystem").V3_StartPos, Vec3());
  h.TouchMove(0, at + Vec2{kUnit / 2, kUnit / 2});
  h.Step();
  EXPECT_NEAR(animator().GetFloat("mouth_x"), 0.5f, 1e-4f);
  EXPECT_NEAR(animator().GetFloat("grin_y"), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(animator().GetFloat("mouth_y"), 0.0f);
  h.TouchEnd(0, at + Vec2{kUnit / 2, kUnit / 2});
  h.Step();
  EXPECT_NEAR(gz::PreferenceStore::Shared().GetFloat("MouthController_base_X-1"), 0.5f, 1e-4f);
  ExpectNoWarnings();
}

// In the grimace workshop a pupil follows the finger on its eyeball and stays on the eyeball's
// rim when the finger leaves it; no face handle is dragged meanwhile.
TEST_P(CharacterRig, APupilFollowsTheFingerOverItsEyeAndStaysAtTheRimOffIt) {
  const Vec3 centre = Object("Right_Eye_Collider").transform().position();
  const Vec2 eye = Screen(centre);
  h.TouchBegin(0, ScreenOf("R_Pupil"));
  h.Step();
  ASSERT_NE(Component<EyeControllerScript>("EyeTarget").V3_InitialPos, Vec3());

  // The eye's outline on screen is about this many pixels in radius.
  const float radius = character_.eyes.radius;
  const float r = (Screen(centre + Vec3{radius, 0, 0}) - eye).Length();

  // Up and to the right on the eyeball: the pupil goes there.
  h.TouchMove(0, Screen(centre + Vec3{0.5f, 0.5f, -0.8f} * radius));
  h.Step(2);
  const Vec2 pupil = ScreenOf("R_Pupil");
  EXPECT_GT(pupil.x, eye.x + 0.5f * r);
  EXPECT_GT(pupil.y, eye.y + 0.5f * r);

  // Far right of the eye, level with it: the pupil comes down to the eye's right rim.
  h.TouchMove(0, eye + Vec2{300, 0});
  h.Step(2);
  const Vec2 rim = ScreenOf("R_Pupil") - eye;
  EXPECT_NEAR(rim.y, 0.0f, 0.15f * r);
  EXPECT_NEAR(rim.x, r, 0.2f * r);

  h.TouchEnd(0, eye + Vec2{300, 0});
  h.Step();
  EXPECT_EQ(Component<EyeControllerScript>("EyeTarget").V3_InitialPos, Vec3());
  EXPECT_FALSE(manager().Sc_DragSystem->LastController);
  ExpectNoWarnings();
}

GRIMZEL_FOR_EVERY_CHARACTER(CharacterRig);

}  // namespace
}  // namespace grimzel::test
