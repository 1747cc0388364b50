// The handle-to-bone controller: hard box, spring-back, bones, look target, keys and sounds.

#include "game/rig/bone_controller.h"

#include <gtest/gtest.h>

#include "engine/core/ease.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/media/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller_script.h"
#include "game/workshop/game_manager_script.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec3;

// Holds a finger on empty screen: exactly one touch, so nothing springs back.
void HoldFinger(Face& face) {
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
}

// ---- Hard box -----------------------------------------------------------------------------------

struct HardCase {
  const char* name;
  bool nose;
  float min_x, max_x;  // y and z use [-1, 1]
  Vec3 put;
  Vec3 expected;
};

class HardClamp : public testing::TestWithParam<HardCase> {};

TEST_P(HardClamp, KeepsTheHandleInsideItsBox) {
  const HardCase& c = GetParam();
  Face face;
  Bone_controller& b = face.Bone(*face.nose);
  b.isNose = c.nose;
  b.minX = c.min_x;
  b.maxX = c.max_x;
  face.h.Step();
  HoldFinger(face);
  face.nose->transform().SetLocalPosition(c.put);
  face.h.Step();
  EXPECT_EQ(face.nose->transform().localPosition(), c.expected)
      << gz::ToString(face.nose->transform().localPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, HardClamp,
    testing::Values(HardCase{"OrdinaryBox", false, -1, 1, {5, -5, 5}, {1, -1, 1}},
                    HardCase{
                        "InsideStays", false, -1, 1, {0.5f, -0.25f, 0.75f}, {0.5f, -0.25f, 0.75f}},
                    HardCase{"NoseDoubled", true, -1, 1, {5, -5, 5}, {2, -2, 2}},
                    HardCase{"NoseDoubledBelow", true, -1, 1, {-5, 5, -5}, {-2, 2, -2}},
                    // The nose's upper x bound is max - min (4 here), not twice max.
                    HardCase{"NoseUpperXIsMaxMinusMin", true, -1, 3, {9, 0, 0}, {4, 0, 0}},
                    HardCase{"NoseLowerXIsTwiceMin", true, -1, 3, {-9, 0, 0}, {-2, 0, 0}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(BoneController, AnUnclampedHandleMayLeaveItsBox) {
  Face face;
  face.h.Step();
  HoldFinger(face);
  face.Bone(*face.lids[1]).isClamped = false;
  face.lids[1]->transform().SetLocalPosition({0, -0.6f, 0});
  face.h.Step(3);
  EXPECT_EQ(face.lids[1]->transform().localPosition(), Vec3(0, -0.6f, 0));
}

// ---- Spring-back --------------------------------------------------------------------------------

struct SoftCase {
  const char* name;
  bool nose;
  float min, max;  // the same bounds on every axis
  Vec3 released;
  Vec3 rest;  // where it ends up
};

class SpringBack : public testing::TestWithParam<SoftCase> {};

TEST_P(SpringBack, SettlesInsideTheSoftBox) {
  const SoftCase& c = GetParam();
  Face face;
  Bone_controller& b = face.Bone(*face.nose);
  b.isNose = c.nose;
  b.minX = b.minY = b.minZ = c.min;
  b.maxX = b.maxY = b.maxZ = c.max;
  face.h.Step();
  face.nose->transform().SetLocalPosition(c.released);  // put there by code, no finger down
  face.h.Step(30);
  EXPECT_EQ(face.nose->transform().localPosition(), c.rest)
      << gz::ToString(face.nose->transform().localPosition());
  EXPECT_TRUE(b.isClamped);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SpringBack,
    testing::Values(
        // x and z: four fifths of a box around zero.
        SoftCase{"XBackToFourFifths", false, -1, 1, {0.95f, 0, 0}, {0.8f, 0, 0}},
        SoftCase{"ZBackToFourFifths", false, -1, 1, {0, 0, -0.9f}, {0, 0, -0.8f}},
        // y of an ordinary handle: the soft range is the hard range.
        SoftCase{"OrdinaryYNeverSprings", false, -1, 1, {0, 1, 0}, {0, 1, 0}},
        // The nose, dragged to twice its max, comes back to 0.8 of it.
        SoftCase{"NoseFromTwiceMaxY", true, -1, 1, {0, 2, 0}, {0, 0.8f, 0}},
        SoftCase{"NoseFromTwiceMinY", true, -1, 1, {0, -2, 0}, {0, -0.8f, 0}},
        // A box [0.5, 1.5] has the soft range [0.4, 1.6]: its edge is inside.
        SoftCase{"OffsetBoxEdgeStays", false, 0.5f, 1.5f, {1.5f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(BoneController, AHandleExactlyOnASoftBoundStays) {
  Face face;
  Bone_controller& b = face.Bone(*face.nose);
  b.isNose = false;
  face.h.Step();
  const float bound = b.maxX + b.minX / 5;  // the soft upper x bound, computed as the rig does
  face.nose->transform().SetLocalPosition({bound, 0, 0});
  face.h.Step(5);
  EXPECT_TRUE(b.isClamped);
  EXPECT_EQ(face.nose->transform().localPosition().x, bound);
}

// The nose dragged far up, held, then let go: clamped to twice its box while held, no spring-back
// while the finger is down, then a 0.35 s OutElastic tween from the frame after the release.
TEST(BoneController, ReleasedNoseSpringsBackWithAnElasticTween) {
  Face face;
  Bone_controller& b = face.Bone(*face.nose);
  face.h.Step();
  const gz::Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + gz::Vec2{0, 600});
  face.h.Step();
  EXPECT_EQ(face.nose->transform().localPosition().y, 2.0f);  // 2 x maxY
  face.h.Step(10);                                            // held: still out there
  EXPECT_EQ(face.nose->transform().localPosition().y, 2.0f);
  EXPECT_TRUE(b.isClamped);

  face.h.TouchEnd(0, at + gz::Vec2{0, 600});
  face.h.Step();  // the release frame still counts one (ended) touch
  EXPECT_TRUE(b.isClamped);
  face.h.Step();  // no touch: the spring-back starts
  EXPECT_FALSE(b.isClamped);
  EXPECT_EQ(face.nose->transform().localPosition().y, 2.0f);

  const float dt = face.h.dt();
  for (int k = 1; k <= 20; ++k) {
    face.h.Step();
    const float e = gz::Evaluate(gz::Ease::OutElastic, k * dt / 0.35f);
    ASSERT_NEAR(face.nose->transform().localPosition().y, 2.0f + (0.8f - 2.0f) * e, 1e-4f)
        << "frame " << k;
  }
  face.h.Step(2);
  EXPECT_FLOAT_EQ(face.nose->transform().localPosition().y, 0.8f);
  EXPECT_TRUE(b.isClamped);
}

TEST(BoneController, TwoFingersLetAHeldHandleSpringBack) {
  Face face;
  face.h.Step();
  const gz::Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + gz::Vec2{0, 600});
  face.h.Step();
  face.h.TouchBegin(1, face.EmptySpot());
  face.h.Step();
  EXPECT_FALSE(face.Bone(*face.nose).isClamped);
  face.h.Step(30);
  EXPECT_FLOAT_EQ(face.nose->transform().localPosition().y, 0.8f);
}

// ---- Copies -------------------------------------------------------------------------------------

TEST(BoneController, ACopiedHandleDrivesItsOwnCopyOfTheBone) {
  Face face;
  face.h.Step();
  gz::World& world = face.h.world();
  gz::GameObject& rig = world.CreateObject("LidRig");
  gz::GameObject& bone = world.CreateObject("Bone", &rig);
  gz::GameObject& handle = world.CreateObject("Handle", &rig);
  handle.AddComponent<Bone_controller>().bone = &bone;
  gz::GameObject& copy = world.Instantiate(rig);
  const Bone_controller& copied =
      *copy.transform().Find("Handle")->gameObject().GetComponent<Bone_controller>();
  EXPECT_EQ(copied.bone.Get(), &copy.transform().Find("Bone")->gameObject());
}

// ---- Visibility and locking ---------------------------------------------------------------------

TEST(BoneController, ColliderFollowsCanModifyAndMeshFollowsShowHandles) {
  Face face;
  face.h.Step();
  auto* collider = face.nose->GetComponent<gz::Collider>();
  auto* mesh = face.nose->GetComponent<gz::MeshRenderer>();
  EXPECT_TRUE(collider->enabled());
  EXPECT_FALSE(mesh->enabled());
  face.manager->canModify = false;
  face.manager->ShowHandles = true;
  face.h.Step();
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(mesh->enabled());
  // A locked handle cannot be picked.
  face.h.Drag(0, face.Screen(*face.nose), face.Screen(*face.nose) + gz::Vec2{100, 0}, 3);
  EXPECT_EQ(face.nose->transform().localPosition(), Vec3());
  EXPECT_EQ(face.drag->LastController.Get(), nullptr);
}

// ---- Bones --------------------------------------------------------------------------------------

TEST(BoneController, TheNoseBoneCopiesTheHandlesWorldPosition) {
  Face face;
  face.h.Step();
  HoldFinger(face);
  face.nose->transform().SetLocalPosition({0.3f, -0.4f, 0.2f});
  face.h.Step();
  EXPECT_EQ(face.nose_bone->transform().position(), face.nose->transform().position());
}

TEST(BoneController, AnEyelidBoneTiltsByMinusHundredDegreesPerUnitOfHeight) {
  Face face;
  face.h.Step();
  HoldFinger(face);
  face.lids[1]->transform().SetLocalPosition({0, 0.25f, 0});
  face.h.Step();
  EXPECT_EQ(face.lid_bones[1]->transform().localRotation(), gz::Quat::Euler(-25.0f, 0, 0));
}

// The ears keep only a roll; their x and y angles are the previous frame's quaternion x and y
// taken as degrees, which stay zero for a bone that only ever rolled.
TEST(BoneController, AnEarBoneRollsBySignedFiftyTimesTheAimsZ) {
  Face face;
  face.h.Step();
  HoldFinger(face);
  for (gz::GameObject* ear : face.ears) ear->transform().SetLocalPosition({0.1f, 0.4f, 0});
  face.h.Step(2);
  for (int side = 0; side < 2; ++side) {
    gz::Transform& bone = face.ear_bones[side]->transform();
    const gz::Quat aim =
        gz::Quat::LookRotation(face.ears[side]->transform().position() - bone.position());
    const float roll = (side == 0 ? -50.0f : 50.0f) * aim.z;
    EXPECT_NE(roll, 0.0f);
    EXPECT_EQ(bone.localRotation(), gz::Quat::Euler(0, 0, roll)) << side;
  }
}

// ---- Look target --------------------------------------------------------------------------------

TEST(BoneController, TheLookTargetFollowsTheHandlePickedLast) {
  Face face;
  EyeControllerScript& eyes = *face.eyes_script;
  eyes.CanLook = false;
  eyes.minX = eyes.minY = eyes.minZ = -10.0f;  // its own box must not pull it back here
  eyes.maxX = eyes.maxY = eyes.maxZ = 10.0f;
  face.h.Step();
  const gz::Vec2 at = face.Screen(*face.nose);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + gz::Vec2{30, 40});
  face.h.Step();
  EXPECT_EQ(face.drag->LastController.Get(), face.nose);
  EXPECT_EQ(face.eye_target->transform().position(), face.nose->transform().position());
}

// ---- Developer keys -----------------------------------------------------------------------------

struct KeyCase {
  int handle;  // 0 nose (ControllerID 6), 1..4 eyelids (7..10), 5..6 ears (11, 12)
  gz::Key key;
  Vec3 step;
};

class DeveloperKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DeveloperKeys, NudgeTheirHandleByOneHundredthAFrame) {
  const KeyCase& c = GetParam();
  Face face;
  gz::GameObject* targets[] = {face.nose,    face.lids[0], face.lids[1], face.lids[2],
                               face.lids[3], face.ears[0], face.ears[1]};
  gz::GameObject& handle = *targets[c.handle];
  face.h.Step();
  HoldFinger(face);  // no spring-back in between
  face.h.KeyDown(c.key);
  face.h.Step(3);
  EXPECT_EQ(handle.transform().localPosition(), c.step * 3.0f)
      << gz::ToString(handle.transform().localPosition());
  // Every other handle stays put.
  for (gz::GameObject* other : targets)
    if (other != &handle) {
      EXPECT_EQ(other->transform().localPosition(), Vec3()) << other->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeveloperKeys,
    testing::Values(KeyCase{0, gz::Key::Z, {0.01f, 0, 0}}, KeyCase{0, gz::Key::A, {-0.01f, 0, 0}},
                    KeyCase{0, gz::Key::Q, {0, 0.01f, 0}}, KeyCase{0, gz::Key::W, {0, -0.01f, 0}},
                    KeyCase{1, gz::Key::S, {0, 0.01f, 0}}, KeyCase{1, gz::Key::X, {0, -0.01f, 0}},
                    KeyCase{2, gz::Key::D, {0, 0.01f, 0}}, KeyCase{3, gz::Key::V, {0, -0.01f, 0}},
                    KeyCase{4, gz::Key::G, {0, 0.01f, 0}}, KeyCase{5, gz::Key::N, {0, -0.01f, 0}},
                    KeyCase{6, gz::Key::J, {0, 0.01f, 0}},
                    KeyCase{6, gz::Key::Comma, {0, -0.01f, 0}}));

TEST(BoneController, DeveloperKeysDoNothingWhileTheFaceIsLocked) {
  Face face({.can_modify = false});
  face.h.Step();
  HoldFinger(face);
  face.h.KeyDown(gz::Key::Q);
  face.h.Step(3);
  EXPECT_EQ(face.nose->transform().localPosition(), Vec3());
}

// ---- Stillness and sound ------------------------------------------------------------------------

TEST(BoneController, CheckIfAllTheSame) {
  EXPECT_TRUE(Bone_controller::CheckIfAllTheSame({}));
  EXPECT_TRUE(Bone_controller::CheckIfAllTheSame({{1, 2, 3}}));
  EXPECT_TRUE(Bone_controller::CheckIfAllTheSame({{1, 2, 3}, {1, 2, 3.000001f}}));
  EXPECT_FALSE(Bone_controller::CheckIfAllTheSame({{1, 2, 3}, {1, 2, 3}, {1, 2, 3.0001f}}));
}

// The sound starts in the first frame the newest position differs from the oldest kept one and
// stops once the handle has kept one position for five frames in a row.
TEST(BoneController, StretchSoundStartsOnMoveAndStopsAfterFiveStillFrames) {
  Face face;
  face.h.Step(6);
  HoldFinger(face);  // the facade plays only while a finger is down
  EXPECT_FALSE(face.SoundPlaying(1));
  face.nose->transform().SetLocalPosition({0, 0.5f, 0});
  face.h.Step();
  EXPECT_TRUE(face.SoundPlaying(1));
  EXPECT_TRUE(face.Bone(*face.nose).SoundLauched);
  face.h.Step(3);  // four frames at the new place
  EXPECT_TRUE(face.SoundPlaying(1));
  face.h.Step();  // the fifth
  EXPECT_FALSE(face.SoundPlaying(1));
  EXPECT_FALSE(face.Bone(*face.nose).SoundLauched);
}

TEST(BoneController, ALockedFaceNeitherStopsNorStartsTheSound) {
  Face face;
  face.h.Step(6);
  HoldFinger(face);
  face.nose->transform().SetLocalPosition({0, 0.5f, 0});
  face.h.Step();
  ASSERT_TRUE(face.SoundPlaying(1));
  face.manager->canModify = false;
  face.h.Step(10);  // still, but nothing is recorded while locked
  EXPECT_TRUE(face.SoundPlaying(1));
  face.manager->canModify = true;
  face.h.Step(3);
  EXPECT_TRUE(face.SoundPlaying(1));
  face.h.Step();  // the fifth recorded frame at the new place
  EXPECT_FALSE(face.SoundPlaying(1));
}

TEST(BoneController, ADeclinedSoundIsNotRetriedUntilTheHandleWasStill) {
  Face face({.effects_on = false});
  face.h.Step(6);
  HoldFinger(face);
  face.nose->transform().SetLocalPosition({0, 0.5f, 0});
  face.h.Step();
  EXPECT_FALSE(face.SoundPlaying(1));
  EXPECT_TRUE(face.Bone(*face.nose).SoundLauched);
}

}  // namespace
}  // namespace grimzel::test
