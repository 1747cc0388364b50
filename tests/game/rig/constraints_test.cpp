// Shape controllers and their drag proxies, the rotation follower and the curve sampler.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/math/quat.h"
#include "engine/media/mesh_renderer.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/constraint_handler.h"
#include "game/rig/curver.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/smooth_damping.h"
#include "game/workshop/game_manager_script.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

// The enumerators index face.controllers and face.handles, so their order has to match the
// fixture's arrays: kSmile is 2, and handles[2] is the smile handle.
enum Shape { kEyebrow, kMouth, kSmile, kGrin, kZigzag };

Vec3 Local(const gz::GameObject* g) { return g->transform().localPosition(); }

// ---- The controller -----------------------------------------------------------------------------

struct ParameterCase {
  Shape shape;
  // Names of the animator floats that must receive the controller's local x and y.
  const char* x;
  const char* y;
};

class AnimatorParameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(AnimatorParameters, CarryTheControllersLocalXAndY) {
  const ParameterCase& c = GetParam();
  Face face;
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());  // one finger: no spring-back
  face.h.Step();
  // x and y differ in size and sign, so a swapped pair of parameter names would fail. Both lie
  // inside the box and must arrive unchanged.
  face.controllers[c.shape]->transform().SetLocalPosition({0.25f, -0.5f, 0});
  face.h.Step();
  EXPECT_FLOAT_EQ(face.animator->GetFloat(c.x), 0.25f);
  EXPECT_FLOAT_EQ(face.animator->GetFloat(c.y), -0.5f);
  // Out of its box, the animator gets the clamped values in the same frame.
  face.controllers[c.shape]->transform().SetLocalPosition({3, -4, 0});
  // The box is [-1, 1] on both axes, so 3 arrives as 1 and -4 as -1. The clamp therefore has to
  // run before the animator is written, or this single frame would still carry 3 and -4.
  face.h.Step();
  EXPECT_FLOAT_EQ(face.animator->GetFloat(c.x), 1.0f);
  EXPECT_FLOAT_EQ(face.animator->GetFloat(c.y), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimatorParameters,
                         testing::Values(ParameterCase{kMouth, "mouth_x", "mouth_y"},
                                         ParameterCase{kSmile, "smile_x", "smile_y"},
                                         ParameterCase{kGrin, "grin_x", "grin_y"},
                                         ParameterCase{kZigzag, "zigzag_x", "zigzag_y"},
                                         ParameterCase{kEyebrow, "eyebrow_x", "eyebrow_y"}));

// Asks the static lookup directly, without building a face: modes outside the table yield null
// names instead of some other shape's parameters.
TEST(ConstraintController, AnUnknownModeWritesNoParameter) {
  EXPECT_EQ(ConstraintController::ParametersOf(0).x, nullptr);
  EXPECT_EQ(ConstraintController::ParametersOf(6).y, nullptr);
}

// The bone controller tests define a different SoftCase in the same named namespace. The unnamed
// namespace around each keeps the two types apart when both files are linked into one program.
struct SoftCase {
  Vec3 released;
  Vec3 rest;
};

class ControllerSpringBack : public testing::TestWithParam<SoftCase> {};

// Nine tenths of the box, where the handles of the bones keep four fifths; z is held at 0.
TEST_P(ControllerSpringBack, SettlesInNineTenthsOfTheBox) {
  Face face;
  face.h.Step();
  // No finger is down, so the controller is free to spring back, and the 30 frames that follow
  // give it time to come to rest.
  face.controllers[kMouth]->transform().SetLocalPosition(GetParam().released);
  face.h.Step(30);
  EXPECT_EQ(Local(face.controllers[kMouth]), GetParam().rest);
}

// 0.95 and -0.99 lie inside the hard box but beyond the soft bound of 0.9, while the 2s start
// outside both. The 0.7 in z returns to 0 although x and y need no correction. The last case sits
// exactly on two soft bounds and must not move.
INSTANTIATE_TEST_SUITE_P(Cases, ControllerSpringBack,
                         testing::Values(SoftCase{{0.95f, 0, 0}, {0.9f, 0, 0}},
                                         SoftCase{{0, -0.99f, 0}, {0, -0.9f, 0}},
                                         SoftCase{{2, 2, 0}, {0.9f, 0.9f, 0}},
                                         SoftCase{{0.3f, 0.1f, 0.7f}, {0.3f, 0.1f, 0}},
                                         SoftCase{{0.9f, -0.9f, 0}, {0.9f, -0.9f, 0}}));

TEST(ConstraintController, HeldByOneFingerItDoesNotSpringBack) {
  Face face;
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
  // 0.97 lies between the soft bound 0.9 and the hard bound 1, so the clamp leaves it alone and
  // only a spring-back could move it. The wait is as long as in the spring-back test above.
  face.controllers[kSmile]->transform().SetLocalPosition({0.97f, 0, 0});
  face.h.Step(30);
  EXPECT_EQ(Local(face.controllers[kSmile]), Vec3(0.97f, 0, 0));
}

TEST(ConstraintController, ItHidesItselfAndALockedFaceKeepsItHidden) {
  Face face;
  auto* mesh = face.controllers[kMouth]->GetComponent<gz::MeshRenderer>();
  face.h.Step();
  EXPECT_FALSE(mesh->enabled());
  // Switched on by hand so that the next frame has something to hide. Otherwise the mesh would
  // still be off from the first frame and the locked case would prove nothing.
  mesh->SetEnabled(true);
  face.manager->canModify = false;
  face.h.Step();
  EXPECT_FALSE(mesh->enabled());
}

TEST(ConstraintController, DeveloperKeysMoveEveryShapeTogether) {
  Face face;
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.KeyDown(gz::Key::R);
  face.h.KeyDown(gz::Key::T);
  // Each key moves 0.01 a frame, R towards +x and T towards -y, which makes 0.04 and -0.04 after
  // four frames.
  face.h.Step(4);
  for (gz::GameObject* c : face.controllers) EXPECT_EQ(Local(c), Vec3(0.04f, -0.04f, 0)) << c->name;
  // R and T go up first so that only the opposite pair, E for -x and Y for +y, acts during the
  // next four frames and brings every shape back to zero.
  face.h.KeyUp(gz::Key::R);
  face.h.KeyUp(gz::Key::T);
  face.h.KeyDown(gz::Key::E);
  face.h.KeyDown(gz::Key::Y);
  face.h.Step(4);
  for (gz::GameObject* c : face.controllers) EXPECT_EQ(Local(c), Vec3()) << c->name;
}

TEST(ConstraintController, NoSoundIdMeansNoKeysAndNoSound) {
  Face face;
  // Only the smile loses its sound id. The mouth keeps its own and serves as the control: the same
  // key moves it by 4 x 0.01, which shows that the press did arrive.
  face.Constraint(kSmile).SoundID = -1;
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.KeyDown(gz::Key::R);
  face.h.Step(4);
  EXPECT_EQ(Local(face.controllers[kSmile]), Vec3());
  EXPECT_EQ(Local(face.controllers[kMouth]), Vec3(0.04f, 0, 0));
}

TEST(ConstraintController, ItsStretchSoundFollowsTheStillnessTest) {
  Face face;
  // These still frames come first so that the position history holds one repeated position, and
  // the later move is the only change in it.
  face.h.Step(6);
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
  face.controllers[kEyebrow]->transform().SetLocalPosition({0, 0.5f, 0});
  face.h.Step();
  EXPECT_TRUE(face.SoundPlaying(3));
  // The frame of the move was the first at the new place, and these three make four. The sound
  // must last until the next step, the fifth.
  face.h.Step(3);
  EXPECT_TRUE(face.SoundPlaying(3));
  face.h.Step();
  EXPECT_FALSE(face.SoundPlaying(3));
}

// ---- Its drag proxy -----------------------------------------------------------------------------

// At every fixed step the dragged proxy's controller is where it was when the drag began plus
// the proxy's offset; on release the proxy snaps home and the controller stays.
TEST(ConstraintHandler, TheControllerFollowsTheDraggedHandleAtEachFixedStep) {
  // The controller is moved in the fixed step, and the checks below follow single Step() calls, so
  // a frame has to be long enough for a fixed step to fall in it.
  Face face({.dt = 0.02f});
  face.h.Step();
  // A start away from zero tells "start plus offset" apart from a controller that merely copies
  // the proxy's offset.
  face.controllers[kEyebrow]->transform().SetLocalPosition({0.2f, 0.1f, 0});
  face.h.Step();
  gz::GameObject& handle = *face.handles[kEyebrow];
  const Vec2 at = face.Screen(handle);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + Vec2{-40, 50});
  face.h.Step();
  const Vec3 offset = Local(&handle);
  // Makes sure the drag really moved the proxy; with a zero offset the next check would hold
  // without any following.
  ASSERT_GT(offset.y, 0.2f);
  // Both sums have to stay inside the controller's [-1, 1] box, or its clamp would break the
  // equality. Keep this in mind when changing the finger's travel.
  EXPECT_EQ(Local(face.controllers[kEyebrow]), Vec3(0.2f + offset.x, 0.1f + offset.y, 0));
  face.h.TouchEnd(0, at + Vec2{-40, 50});
  face.h.Step();
  // The proxy is back at zero now, so the check after this one needs the offset saved before the
  // release. It also shows that the snap home is not passed on to the controller as a movement.
  EXPECT_EQ(Local(&handle), Vec3());
  EXPECT_EQ(Local(face.controllers[kEyebrow]), Vec3(0.2f + offset.x, 0.1f + offset.y, 0));
}

// While one finger shapes something else, an idle proxy does not pin its controller to where it
// was before the touch: another writer (here the developer keys) still moves it.
TEST(ConstraintHandler, AnIdleHandleLeavesItsControllerToOtherWriters) {
  Face face({.dt = 0.02f});
  face.h.Step();
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
  // Y adds 0.01 to y in each of the five frames, giving 0.05. A proxy that kept writing its
  // remembered start position would hold the grin at 0.
  face.h.KeyDown(gz::Key::Y);
  face.h.Step(5);
  EXPECT_EQ(Local(face.controllers[kGrin]), Vec3(0, 0.05f, 0));
}

TEST(ConstraintHandler, ItIsShownWithTheHandlesAndIdleWhileTheFaceIsLocked) {
  Face face({.dt = 0.02f, .can_modify = false});
  face.h.Step();
  auto* mesh = face.handles[kEyebrow]->GetComponent<gz::MeshRenderer>();
  EXPECT_FALSE(mesh->enabled());
  face.manager->ShowHandles = true;
  // Moved by hand with no drag running: the proxy must neither return home nor hand its 0.3 on to
  // the controller.
  face.handles[kEyebrow]->transform().SetLocalPosition({0.3f, 0, 0});
  face.h.Step();
  EXPECT_TRUE(mesh->enabled());
  EXPECT_EQ(Local(face.handles[kEyebrow]), Vec3(0.3f, 0, 0));  // not sent home: locked
  EXPECT_EQ(Local(face.controllers[kEyebrow]), Vec3());
}

// ---- Look target --------------------------------------------------------------------------------

TEST(ConstraintController, TheEyesGlideToTheShapeWhoseHandleIsPressedThenFollowIt) {
  Face face({.dt = 0.02f});
  EyeControllerScript& eyes = *face.eyes_script;
  eyes.CanLook = false;
  eyes.minX = eyes.minY = eyes.minZ = -10.0f;  // its own box must not pull it back here
  eyes.maxX = eyes.maxY = eyes.maxZ = 10.0f;
  face.h.Step();
  gz::GameObject& controller = *face.controllers[kEyebrow];
  gz::Transform& target = face.eye_target->transform();
  const Vec3 rest = target.position();
  const Vec2 at = face.Screen(*face.handles[kEyebrow]);
  face.h.TouchBegin(0, at);
  face.h.Step();
  // The press frame only creates the tween, bound to the eye target. The target itself must still
  // be at rest, which the next check confirms.
  EXPECT_TRUE(face.h.world().tweens().IsTweeningBoundTo(face.eye_target));
  EXPECT_EQ(target.position(), rest);  // the glide has not advanced yet
  // Three frames are 0.06 s of the 0.15 s glide, so the target has left its rest but not arrived.
  // The six frames after that bring the total to 0.18 s.
  face.h.Step(3);
  EXPECT_NE(target.position(), rest);
  EXPECT_NE(target.position(), controller.transform().position());  // still on its way
  face.h.Step(6);  // past 0.15 s: arrived, and following from now on
  EXPECT_EQ(target.position(), controller.transform().position());
  face.h.TouchMove(0, at + Vec2{0, 40});
  face.h.Step();
  // Without this check a controller that never moved would let the follow check below pass. The
  // target has to catch up in the same frame as the drag.
  EXPECT_NE(Local(&controller), Vec3());
  EXPECT_EQ(target.position(), controller.transform().position());
}

// ---- SmoothDamping ------------------------------------------------------------------------------

TEST(SmoothDamping, TurnsAShareOfTheWayEachFrameAndSnapsWhenTheShareReachesOne) {
  // A bare harness is enough here, as the follower needs no face. The 0.1 s frame sets the share
  // turned per frame, which is damping times frame time.
  gz::test::Harness h(0.1f);
  SmoothDamping* follower = nullptr;
  gz::GameObject* target = nullptr;
  h.Build([&](gz::Scene& s) {
    target = &s.CreateObject("Target");
    target->transform().SetEulerAngles({0, 90, 0});
    follower = &s.CreateObject("Follower").AddComponent<SmoothDamping>();
    follower->target = &target->transform();
    follower->damping = 5.0f;  // half the way per 0.1 s frame
  });
  h.Step();
  const gz::Quat once = follower->transform().rotation();
  EXPECT_EQ(once, gz::Quat::Slerp(gz::Quat::Identity(), target->transform().rotation(), 0.5f));
  // Half of the 90 degree turn is done, so 45 degrees remain.
  EXPECT_NEAR(gz::Quat::Angle(once, target->transform().rotation()), 45.0f, 0.01f);
  // 30 x 0.1 s gives a share of 3. It must count as the whole way, landing on the target instead
  // of turning past it.
  follower->damping = 30.0f;
  h.Step();
  EXPECT_EQ(follower->transform().rotation(), target->transform().rotation());
}

// ---- Curver -------------------------------------------------------------------------------------

TEST(Curver, TwoPointsGiveTwiceTheSmoothnessEvenlySpacedPoints) {
  // 3.17 rounds to 3, and two points times 3 make six. Six points leave five gaps, so the 95 units
  // split into steps of 19.
  const std::vector<Vec3> curve = Curver::MakeSmoothCurve({{0, 0, 0}, {95, 0, 0}}, 3.17f);
  ASSERT_EQ(curve.size(), 6u);
  for (size_t i = 0; i < curve.size(); ++i) EXPECT_EQ(curve[i], Vec3(19.0f * i, 0, 0)) << i;
}

struct SmoothnessCase {
  float smoothness;
  size_t points;  // for two control points
};

class CurverSmoothness : public testing::TestWithParam<SmoothnessCase> {};

// The point count is two times the rounded smoothness. 2.5 is the telling case: to even it gives 2
// and four points, where rounding halves up would give 3 and six. 0.2 rounds to 0 and is raised to
// 1, which leaves the two end points.
TEST_P(CurverSmoothness, RoundsHalvesToEvenAndNeverBelowOne) {
  EXPECT_EQ(Curver::MakeSmoothCurve({{0, 0, 0}, {1, 1, 1}}, GetParam().smoothness).size(),
            GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurverSmoothness,
                         testing::Values(SmoothnessCase{0.2f, 2}, SmoothnessCase{1.0f, 2},
                                         SmoothnessCase{1.5f, 4}, SmoothnessCase{2.5f, 4},
                                         SmoothnessCase{3.5f, 8}, SmoothnessCase{3.51f, 8},
                                         SmoothnessCase{4.49f, 8}));

TEST(Curver, ThreePointsFollowTheBezierCurve) {
  // Three control points at smoothness 1 give three samples, at t = 0, 0.5 and 1. At 0.5 the
  // weights are 1/4, 1/2 and 1/4, so y is 2 x 1/2 = 1: the curve is pulled towards the middle
  // control point without passing through it.
  const std::vector<Vec3> curve = Curver::MakeSmoothCurve({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(curve[0], Vec3(0, 0, 0));
  EXPECT_EQ(curve[1], Vec3(1, 1, 0));  // the quadratic curve's midpoint
  EXPECT_EQ(curve[2], Vec3(2, 0, 0));
}

TEST(Curver, OnePointIsRepeatedAndNoPointsGiveNone) {
  EXPECT_TRUE(Curver::MakeSmoothCurve({}, 3).empty());
  // The smallest non-empty result: one sample, so there is no gap between samples to divide by,
  // and the point must still come back unchanged.
  const std::vector<Vec3> one = Curver::MakeSmoothCurve({{4, 5, 6}}, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], Vec3(4, 5, 6));
  EXPECT_EQ(Curver::MakeSmoothCurve({{4, 5, 6}}, 3).size(), 3u);
}

}  // namespace
}  // namespace grimzel::test
