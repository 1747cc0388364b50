// One finger dragging a handle: the pick, the depth and grab offset, the end of a drag, gesture
// ownership and the mouth groups.

#include "game/rig/drag_system.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/camera/camera.h"
#include "engine/physics/sphere_collider.h"
#include "game/rig/bone_controller.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

// The nose box is wide enough here for the drags not to touch it.
Face& WideNose(Face& face) {
  Bone_controller& b = face.Bone(*face.nose);
  b.minX = b.minY = b.minZ = -5.0f;
  b.maxX = b.maxY = b.maxZ = 5.0f;
  return face;
}

TEST(DragSystem, PicksAtTheHitDepthAndKeepsTheGrabOffset) {
  Face face;
  WideNose(face);
  face.h.Step();
  const Vec3 start = face.nose->transform().position();
  const Vec2 grab = face.Screen(*face.nose) + Vec2{6, -5};  // off the handle's centre
  face.h.TouchBegin(0, grab);
  face.h.Step();
  ASSERT_TRUE(face.drag->dragging);
  EXPECT_EQ(face.drag->LastController.Get(), face.nose);
  EXPECT_TRUE(face.navigator->B_StopSwipe);
  EXPECT_EQ(face.nose->transform().position(), start);  // picking does not move it

  // The ray met the front of the 0.15 sphere: 10 - 1 - 0.15 from the camera, less the near
  // plane the ray starts on.
  const float dist = face.drag->dist;
  EXPECT_NEAR(dist, 10.0f - 1.0f - 0.15f - face.camera->nearClipPlane, 0.02f);

  const Vec2 to = grab + Vec2{-80, 120};
  face.h.TouchMove(0, to);
  face.h.Step();
  const Vec3 finger_moved = face.camera->ScreenToWorldPoint({to.x, to.y, dist}) -
                            face.camera->ScreenToWorldPoint({grab.x, grab.y, dist});
  EXPECT_EQ(face.nose->transform().position(), start + finger_moved);
  // It stays at its own depth: the drag plane faces the camera.
  EXPECT_FLOAT_EQ(face.nose->transform().position().z, start.z);
}

TEST(DragSystem, TheEndedTouchDoesNotMoveAndEndsTheDrag) {
  Face face;
  WideNose(face);
  face.h.Step();
  const Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + Vec2{0, 50});
  face.h.Step();
  const Vec3 held = face.nose->transform().position();
  face.h.TouchEnd(0, at + Vec2{0, 150});
  face.h.Step();
  EXPECT_FALSE(face.drag->dragging);
  EXPECT_EQ(face.nose->transform().position(), held);
  EXPECT_EQ(face.drag->LastController.Get(), face.nose);  // outlives the drag
}

TEST(DragSystem, ANoDragObjectInFrontShieldsTheHandle) {
  Face face;
  face.h.Step();
  gz::GameObject& shield = face.h.world().CreateObject("Shield");
  shield.tag = "NoDrag";
  shield.SetLayer(kHandlesLayer);
  shield.transform().SetPosition(face.nose->transform().position() + Vec3{0, 0, -0.5f});
  shield.AddComponent<gz::SphereCollider>(0.3f);
  face.h.Drag(0, face.Screen(*face.nose), face.Screen(*face.nose) + Vec2{0, 100}, 3);
  EXPECT_EQ(face.drag->LastController.Get(), nullptr);
  EXPECT_FALSE(face.navigator->B_StopSwipe);
  EXPECT_EQ(face.nose->transform().localPosition(), Vec3());
}

TEST(DragSystem, ASecondFingerEndsTheDragForGood) {
  Face face;
  WideNose(face);
  face.h.Step();
  const Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchBegin(1, face.EmptySpot());
  face.h.Step();
  EXPECT_FALSE(face.drag->dragging);
  face.h.TouchEnd(1, face.EmptySpot());
  face.h.Step();
  const Vec3 before = face.nose->transform().position();
  face.h.TouchMove(0, at + Vec2{0, 100});  // one finger again, but it began long ago
  face.h.Step();
  EXPECT_FALSE(face.drag->dragging);
  EXPECT_EQ(face.nose->transform().position(), before);
}

// Any of the three start points away from zero freezes a drag without ending it.
enum class Owner { Swipe, Eyes, Mouth };

class GestureOwnership : public testing::TestWithParam<Owner> {};

TEST_P(GestureOwnership, FreezesADragThatResumesAfterwards) {
  Face face;
  WideNose(face);
  face.h.Step();
  Vec3* owner = nullptr;
  switch (GetParam()) {
    case Owner::Swipe:
      owner = &face.navigator->OriginPos;
      break;
    case Owner::Eyes:
      owner = &face.eyes_script->V3_InitialPos;
      break;
    case Owner::Mouth:
      owner = &face.grimace->V3_StartPos;
      break;
  }
  const Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  *owner = {100, 200, 0};
  const Vec3 frozen = face.nose->transform().position();
  face.h.TouchMove(0, at + Vec2{0, 100});
  face.h.Step();
  EXPECT_EQ(face.nose->transform().position(), frozen);
  EXPECT_TRUE(face.drag->dragging);
  *owner = Vec3::Zero();
  face.h.TouchMove(0, at + Vec2{0, 120});
  face.h.Step();
  EXPECT_NE(face.nose->transform().position(), frozen);
}

INSTANTIATE_TEST_SUITE_P(Owners, GestureOwnership,
                         testing::Values(Owner::Swipe, Owner::Eyes, Owner::Mouth));

// ---- Mouth groups -------------------------------------------------------------------------------

// Active flags of the mouth, smile, grin and zigzag groups.
std::array<bool, 4> Groups(const Face& face) {
  return {face.groups[0]->activeSelf(), face.groups[1]->activeSelf(), face.groups[2]->activeSelf(),
          face.groups[3]->activeSelf()};
}

struct GroupCase {
  int mouth_mode;
  std::array<bool, 4> expected;
};

class MouthGroups : public testing::TestWithParam<GroupCase> {};

// A touch on the smile handle leaves only MouthMode's group; an unknown mode changes nothing.
TEST_P(MouthGroups, ATouchOnAMouthHandleCollapsesToTheModesGroup) {
  Face face;
  face.h.Step();
  face.drag->EnableAllMouth();
  face.drag->MouthMode = GetParam().mouth_mode;
  face.h.TouchBegin(0, face.Screen(*face.handles[2]));
  face.h.Step();
  EXPECT_EQ(face.drag->LastController.Get(), face.handles[2]);
  EXPECT_EQ(Groups(face), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, MouthGroups,
                         testing::Values(GroupCase{1, {true, false, false, false}},
                                         GroupCase{2, {false, true, false, false}},
                                         GroupCase{3, {false, false, true, false}},
                                         GroupCase{4, {false, false, false, true}},
                                         GroupCase{7, {true, true, true, true}}));

TEST(DragSystem, AllEnabledKeepsEveryGroupAndTheEndOfAResetNarrowsThemAgain) {
  Face face;
  face.h.Step();
  face.drag->AllEnabled = true;
  face.drag->EnableAllMouth();
  face.h.Tap(face.Screen(*face.handles[3]));  // the grin handle
  EXPECT_EQ(Groups(face), (std::array<bool, 4>{true, true, true, true}));
  face.manager->StopReseting();
  face.h.Tap(face.Screen(*face.handles[3]));
  EXPECT_EQ(Groups(face), (std::array<bool, 4>{true, false, false, false}));
}

TEST(DragSystem, ATouchElsewhereLeavesTheGroupsAlone) {
  Face face;
  face.h.Step();
  face.drag->EnableAllMouth();
  face.h.Tap(face.Screen(*face.nose));
  EXPECT_EQ(Groups(face), (std::array<bool, 4>{true, true, true, true}));
}

}  // namespace
}  // namespace grimzel::test
