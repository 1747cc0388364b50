// The eyes: blinks by workshop, closing and opening with their tween ids, held-closed lids, the
// pupil drag, the look target's box and glances, and the small eye components.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/tween.h"
#include "engine/math/random.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/sphere_collider.h"
#include "game/rig/bone_controller.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/eye_lid_down_adjust_height.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

Vec3 Local(const gz::GameObject* g) { return g->transform().localPosition(); }

bool AllLidsClamped(Face& face) {
  for (gz::GameObject* lid : face.lids)
    if (!face.Bone(*lid).isClamped) return false;
  return true;
}

// Lids at a saved grimace inside their boxes: lower ones up, upper ones down a little.
void SaveAGrimace(Face& face) {
  const Vec3 at[] = {{0, 0.2f, 0}, {0, -0.1f, 0}, {0, 0.1f, 0}, {0, -0.2f, 0}};
  for (int i = 0; i < 4; ++i) face.lids[i]->transform().SetLocalPosition(at[i]);
  face.eyes_script->SaveEyepos();
}

// ---- Blinks -------------------------------------------------------------------------------------

struct BlinkCase {
  int workshop;
  bool held_closed;
  bool blinks;
};

class Blinks : public testing::TestWithParam<BlinkCase> {};

// A blink is the one thing that starts an "OpenEye" tween on its own.
TEST_P(Blinks, HappenOnlyInTheHairAndPoseWorkshopsWithOpenEyes) {
  gz::Random::Seed(7);
  Face face({.workshop = GetParam().workshop});
  face.h.Step();
  if (GetParam().held_closed) face.eyes_script->EyesClosed = true;
  bool blinked = false;
  for (int frame = 0; frame < 60 * 20 && !blinked; ++frame) {  // 20 s: blinks wait 1 to 9 s
    face.h.Step();
    blinked = face.h.world().tweens().IsTweening("OpenEye");
  }
  EXPECT_EQ(blinked, GetParam().blinks);
}

INSTANTIATE_TEST_SUITE_P(Workshops, Blinks,
                         testing::Values(BlinkCase{0, false, false}, BlinkCase{1, false, false},
                                         BlinkCase{2, false, true}, BlinkCase{3, false, true},
                                         BlinkCase{2, true, false}));

TEST(Eyes, ABlinkClosesForATenthOfASecondAndOpensInTheNext) {
  Face face({.workshop = 2});
  face.h.Step();
  SaveAGrimace(face);
  face.eyes_script->Blink();
  EXPECT_TRUE(face.eyes_script->EyesClosed);
  EXPECT_FALSE(AllLidsClamped(face));
  face.h.StepSeconds(0.1f);
  EXPECT_EQ(Local(face.lids[1]), Vec3(0, -0.6f, 0));  // closed: top_Y
  EXPECT_EQ(Local(face.lids[0]), Vec3(0, 0.6f, 0));   // bot_Y
  EXPECT_FALSE(face.eyes_script->EyesClosed);         // the reopening has begun
  face.h.StepSeconds(0.1f);
  EXPECT_EQ(Local(face.lids[1]), Vec3(0, -0.1f, 0));  // back at the saved grimace
  EXPECT_EQ(Local(face.lids[2]), Vec3(0, 0.1f, 0));
  EXPECT_TRUE(AllLidsClamped(face));
}

// ---- Closing and opening ------------------------------------------------------------------------

TEST(Eyes, CloseEyeHoldsTheLidsShutUntilOpenEye) {
  Face face;
  face.h.Step();
  SaveAGrimace(face);
  face.eyes_script->CloseEye(false);
  EXPECT_TRUE(face.h.world().tweens().IsTweening("CloseEye"));
  EXPECT_FALSE(face.h.world().tweens().IsTweening("OpenEye"));
  face.h.StepSeconds(1.0f);
  EXPECT_TRUE(face.eyes_script->EyesClosed);
  EXPECT_EQ(Local(face.lids[0]), Vec3(0, 0.6f, 0));
  EXPECT_EQ(Local(face.lids[3]), Vec3(0, -0.6f, 0));
  EXPECT_FALSE(AllLidsClamped(face));  // closed lids lie outside their boxes

  face.eyes_script->OpenEye();
  EXPECT_FALSE(face.eyes_script->EyesClosed);
  EXPECT_TRUE(face.h.world().tweens().IsTweening("OpenEye"));
  face.h.StepSeconds(0.1f);
  EXPECT_EQ(Local(face.lids[0]), Vec3(0, 0.2f, 0));
  EXPECT_EQ(Local(face.lids[3]), Vec3(0, -0.2f, 0));
  EXPECT_TRUE(AllLidsClamped(face));
}

TEST(Eyes, OpeningStopsEveryClosingTweenAtOnce) {
  Face face;
  face.h.Step();
  face.eyes_script->CloseEye(false);
  face.h.Step(2);
  const Vec3 half_shut = Local(face.lids[1]);
  face.eyes_script->OpenEye();
  EXPECT_FALSE(face.h.world().tweens().IsTweening("CloseEye"));
  face.h.Step();
  EXPECT_GT(Local(face.lids[1]).y, half_shut.y);  // on its way back up, not further down
}

// A blink during a reset's reopening stops that reopening: all "OpenEye" tweens go.
TEST(Eyes, ABlinkStopsAnOpeningInProgress) {
  Face face({.workshop = 2});
  face.h.Step();
  SaveAGrimace(face);
  face.eyes_script->CloseEye(false);
  face.h.StepSeconds(0.2f);
  face.eyes_script->OpenEye();
  face.h.Step();
  face.eyes_script->Blink();
  face.h.StepSeconds(0.1f);
  EXPECT_EQ(Local(face.lids[0]), Vec3(0, 0.6f, 0));  // closed again, not at the saved 0.2
  face.h.StepSeconds(0.1f);
  EXPECT_EQ(Local(face.lids[0]), Vec3(0, 0.2f, 0));
}

TEST(Eyes, OpeningInTheMakeupWorkshopGoesToNeutral) {
  Face face({.workshop = 0});
  face.h.Step();
  SaveAGrimace(face);
  face.eyes_script->CloseEye(false);
  face.h.StepSeconds(0.2f);
  face.eyes_script->OpenEye();
  face.h.StepSeconds(0.2f);
  for (gz::GameObject* lid : face.lids) EXPECT_EQ(Local(lid), Vec3()) << lid->name;
}

TEST(Eyes, ResetEyeposForgetsTheSavedLids) {
  Face face({.workshop = 2});
  face.h.Step();
  SaveAGrimace(face);
  face.eyes_script->ResetEyepos();
  face.eyes_script->CloseEye(false);
  face.h.StepSeconds(0.2f);
  face.eyes_script->OpenEye();
  face.h.StepSeconds(0.2f);
  for (gz::GameObject* lid : face.lids) EXPECT_EQ(Local(lid), Vec3()) << lid->name;
}

// While the eyes are held closed, a lid pulled near its open height is pulled shut again.
TEST(Eyes, HeldClosedLidsArePulledShutAgain) {
  Face face;
  face.h.Step();
  face.eyes_script->CloseEye(false);
  face.h.StepSeconds(0.3f);
  face.lids[2]->transform().SetLocalPosition({0, 0.2f, 0});  // a finger opened it
  face.h.Step();
  EXPECT_TRUE(face.h.world().tweens().IsTweening("CloseEye"));
  face.h.StepSeconds(0.3f);
  EXPECT_EQ(Local(face.lids[2]), Vec3(0, 0.6f, 0));
}

// ---- Pupils -------------------------------------------------------------------------------------

TEST(Eyes, APupilFollowsTheFingerOnItsEyeballAndStaysOnTheRimOffIt) {
  Face face;
  face.h.Step();
  gz::GameObject& pupil = *face.pupils[0];
  const Vec2 press = face.Screen(pupil);
  face.h.TouchBegin(0, press);
  face.h.Step();
  EXPECT_EQ(face.eyes_script->V3_InitialPos, Vec3(press, 0));
  EXPECT_EQ(face.eyes_script->T_PupilSelected.Get(), &pupil.transform());

  // On the eyeball: the hit point, one unit towards the camera.
  const Vec3 ball = face.eyeballs[0]->transform().position();
  const Vec2 on_ball = face.Screen(*face.eyeballs[0]) + Vec2{20, 15};
  face.h.TouchMove(0, on_ball);
  face.h.Step();
  const gz::Ray ray = face.camera->ScreenPointToRay({on_ball.x, on_ball.y, 0});
  const Vec3 p = pupil.transform().position() - Vec3(0, 0, -1);  // back on the surface
  EXPECT_NEAR(Vec3::Distance(p, ball), 0.4f, 1e-3f);
  EXPECT_NEAR(Vec3::Cross(p - ray.origin, ray.direction).Length(), 0.0f, 1e-3f);  // on the ray

  // Off the eyeball: the rim point on the line from the finger's point at depth 9.5.
  const Vec2 off = face.Screen(*face.eyeballs[0]) + Vec2{150, 60};
  face.h.TouchMove(0, off);
  face.h.Step();
  const Vec3 from = face.camera->ScreenToWorldPoint({off.x, off.y, 9.5f});
  const Vec3 rim = pupil.transform().position();
  EXPECT_NEAR(Vec3::Distance(rim, ball), 0.4f, 1e-3f);
  EXPECT_NEAR(Vec3::Angle(rim - ball, from - ball), 0.0f, 0.1f);

  face.h.TouchEnd(0, off);
  face.h.Step();
  EXPECT_EQ(face.eyes_script->V3_InitialPos, Vec3());
  EXPECT_EQ(face.eyes_script->T_PupilSelected.Get(), nullptr);
  face.h.Step(3);
  EXPECT_EQ(pupil.transform().position(), rim);  // left where it was
}

TEST(Eyes, ThePupilsBelongToTheGrimaceWorkshopOnly) {
  Face face({.workshop = 2});
  face.h.Step();
  face.h.TouchBegin(0, face.Screen(*face.pupils[1]));
  face.h.Step();
  EXPECT_EQ(face.eyes_script->V3_InitialPos, Vec3());
  EXPECT_EQ(face.eyes_script->T_PupilSelected.Get(), nullptr);
}

TEST(Eyes, APressThatHitsNothingOwnsNothing) {
  Face face;
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
  EXPECT_EQ(face.eyes_script->V3_InitialPos, Vec3());
}

// Another object on the eyes' layers holds the finger until it lifts: no handle is dragged by
// that press, even one right behind it.
TEST(Eyes, APressOnAnotherEyeObjectBlocksHandleDraggingUntilRelease) {
  Face face;
  face.h.Step();
  gz::GameObject& cover = face.h.world().CreateObject("Cover");
  cover.SetLayer(kPupilLayer);
  cover.transform().SetPosition(face.nose->transform().position() + Vec3{0, 0, -0.5f});
  cover.AddComponent<gz::SphereCollider>(0.3f);
  const Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  EXPECT_NE(face.eyes_script->V3_InitialPos, Vec3());
  face.h.TouchMove(0, at + Vec2{0, 80});
  face.h.Step();
  EXPECT_EQ(Local(face.nose), Vec3());
  face.h.TouchEnd(0, at + Vec2{0, 80});
  face.h.Step();
  EXPECT_EQ(face.eyes_script->V3_InitialPos, Vec3());
}

// ---- The look target ----------------------------------------------------------------------------

struct BoxCase {
  Vec3 put;
  Vec3 expected;
};

class LookTargetBox : public testing::TestWithParam<BoxCase> {};

// Its box is x, y in [-0.5, 0.5] and z in [-5, 5]; z alone never causes a write.
TEST_P(LookTargetBox, ClampsWhenXOrYLeaveIt) {
  Face face;
  face.eyes_script->CanLook = false;
  face.h.Step();
  face.eye_target->transform().SetLocalPosition(GetParam().put);
  face.h.Step();
  EXPECT_EQ(Local(face.eye_target), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookTargetBox,
                         testing::Values(BoxCase{{0.9f, 0, 0}, {0.5f, 0, 0}},
                                         BoxCase{{0, -2, 1}, {0, -0.5f, 1}},
                                         BoxCase{{0.1f, 0.2f, 9}, {0.1f, 0.2f, 9}},
                                         BoxCase{{0.9f, 0, 9}, {0.5f, 0, 5}}));

TEST(Eyes, GlancesStayNearTheCentreAndStopWithCanLook) {
  gz::Random::Seed(3);
  Face face({.workshop = 0});
  face.h.Step();
  bool moved = false;
  for (int i = 0; i < 300; ++i) {
    face.h.Step();
    const Vec3 p = Local(face.eye_target);
    moved = moved || p != Vec3();
    ASSERT_LE(std::fabs(p.x), 0.1f + 1e-5f);
    ASSERT_LE(std::fabs(p.y), 0.1f + 1e-5f);
    ASSERT_EQ(p.z, 0.0f);
  }
  EXPECT_TRUE(moved);
  face.eyes_script->CanLook = false;
  face.h.Step(30);  // a glance already under way ends
  const Vec3 still = Local(face.eye_target);
  face.h.Step(300);
  EXPECT_EQ(Local(face.eye_target), still);
}

// ---- Eye handles and lid followers --------------------------------------------------------------

TEST(Eyes, AnEyeHandleIsNeverDrawnAndStaysInItsBox) {
  Face face;
  face.h.Step();
  EXPECT_FALSE(face.eyes[0]->GetComponent<gz::MeshRenderer>()->enabled());
  face.eyes[0]->transform().SetLocalPosition({1, -1, 0.1f});
  face.h.Step();
  EXPECT_EQ(Local(face.eyes[0]), Vec3(0.2f, -0.2f, 0.1f));
}

TEST(Eyes, ALidFollowerTakesItsBonesHeightOnly) {
  Face face;
  gz::GameObject& bone = face.h.world().CreateObject("LidBone");
  bone.transform().SetPosition({0, 1.5f, 0});
  gz::GameObject& follower = face.h.world().CreateObject("LowerLidMesh");
  follower.transform().SetPosition({3, 4, 5});
  follower.AddComponent<EyeLidDown_AdjustHeight>().BoneParent = &bone;
  face.h.Step();
  EXPECT_EQ(follower.transform().position(), Vec3(3, 1.5f, 5));
}

}  // namespace
}  // namespace grimzel::test
