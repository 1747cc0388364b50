// Shaping the mouth with one and two fingers, the two-finger mode decision, the mask row and
// the end of a gesture.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/services/preference_store.h"
#include "game/rig/choose_mouth_mode.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/drag_system.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

constexpr float kUnit = 128.0f;  // a tenth of the 1280-pixel screen height

enum Shape { kEyebrow, kMouth, kSmile, kGrin, kZigzag };

Vec3 Local(const Face& face, Shape s) { return face.controllers[s]->transform().localPosition(); }

// A point on the mouth's touch collider, `side` units right of its centre (left if negative),
// clear of the mouth handle.
Vec2 OnMouth(const Face& face, float side) {
  const Vec3 c = face.mouth_collider->transform().position();
  return face.camera->WorldToScreenPoint(c + Vec3{side, -0.3f, 0}).xy();
}

// One fixed step a frame, so the drag proxies run every frame too.
Face& Started(Face& face) {
  face.h.Step();
  return face;
}

bool Open(const Face& face, int mask) {
  const auto& open = face.masks->OpenMasks;
  return std::find(open.begin(), open.end(), gz::Ref<gz::Animator>(face.mask_animators[mask])) !=
         open.end();
}

// ---- Helpers ------------------------------------------------------------------------------------

struct BorderCase {
  float value, max, expected;
};

class CheckFloatBorder : public testing::TestWithParam<BorderCase> {};

TEST_P(CheckFloatBorder, BoundsToPlusMinusMax) {
  EXPECT_EQ(NewGrimaceSystem::CheckFloatBorder(GetParam().value, GetParam().max),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFloatBorder,
                         testing::Values(BorderCase{0.5f, 1, 0.5f}, BorderCase{1.5f, 1, 1},
                                         BorderCase{-1.5f, 1, -1}, BorderCase{1, 1, 1},
                                         BorderCase{-0.25f, 0.5f, -0.25f},
                                         BorderCase{3, 0.5f, 0.5f},
                                         // Zero counts as negative when it exceeds the bound.
                                         BorderCase{0, -1, 1}));

TEST(Mouth, PointIsRightOfPointComparesXOnly) {
  EXPECT_TRUE(NewGrimaceSystem::PointIsRightOfPoint({2, 0, 0}, {1, 5, 5}));
  EXPECT_FALSE(NewGrimaceSystem::PointIsRightOfPoint({1, 9, 0}, {1, 0, 0}));
}

TEST(Mouth, StartRegistersAndReadsTheControllersMaxima) {
  Face face;
  face.Constraint(kSmile).maxX = 0.7f;
  face.Constraint(kZigzag).maxY = 0.4f;
  Started(face);
  EXPECT_EQ(face.manager->Sc_NewGrimaceSystem.Get(), face.grimace);
  EXPECT_EQ(face.grimace->F_SmileXMaxValue, 0.7f);
  EXPECT_EQ(face.grimace->F_ZigZagYMaxValue, 0.4f);
  EXPECT_EQ(face.grimace->ColliderStartPos, face.mouth_collider->transform().localPosition());
}

TEST(Mouth, TheTouchColliderIsPutBackEveryFrame) {
  Face face({.workshop = 3});
  Started(face);
  const Vec3 rest = face.mouth_collider->transform().localPosition();
  face.mouth_collider->transform().SetLocalPosition(rest + Vec3{0.5f, 0.5f, 0});
  face.h.Step();
  EXPECT_EQ(face.mouth_collider->transform().localPosition(), rest);
}

// ---- One finger ---------------------------------------------------------------------------------

struct OneFingerCase {
  const char* name;
  float side;        // where the finger lands
  Vec2 move;         // pixels
  Vec3 mouth, grin;  // the controllers afterwards
};

class OneFinger : public testing::TestWithParam<OneFingerCase> {};

// Up by a tenth of the screen moves the corner on the finger's side by 1; outwards stretches that
// side's grin by 1, never below 0. The animator gets what the controllers hold: the drag proxies
// do not pin the controllers during the gesture.
TEST_P(OneFinger, ShapesTheCornerAndGrinOnItsSide) {
  const OneFingerCase& c = GetParam();
  Face face({.dt = 0.02f});
  Started(face);
  const Vec2 at = OnMouth(face, c.side);
  face.h.TouchBegin(0, at);
  face.h.Step();
  ASSERT_NE(face.grimace->V3_StartPos, Vec3());
  face.h.TouchMove(0, at + c.move);
  face.h.Step();
  EXPECT_EQ(Local(face, kMouth), c.mouth) << gz::ToString(Local(face, kMouth));
  EXPECT_EQ(Local(face, kGrin), c.grin) << gz::ToString(Local(face, kGrin));
  EXPECT_FLOAT_EQ(face.animator->GetFloat("mouth_x"), c.mouth.x);
  EXPECT_FLOAT_EQ(face.animator->GetFloat("mouth_y"), c.mouth.y);
  EXPECT_FLOAT_EQ(face.animator->GetFloat("grin_x"), c.grin.x);
  EXPECT_FLOAT_EQ(face.animator->GetFloat("grin_y"), c.grin.y);
  EXPECT_TRUE(Open(face, 0));
  EXPECT_TRUE(Open(face, 2));
  EXPECT_FALSE(Open(face, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, OneFinger,
    testing::Values(
        OneFingerCase{"RightUpAndOut", 0.5f, {kUnit / 4, kUnit / 2}, {0.5f, 0, 0}, {0, 0.25f, 0}},
        OneFingerCase{"LeftUpAndOut", -0.5f, {-kUnit / 4, kUnit / 2}, {0, 0.5f, 0}, {0.25f, 0, 0}},
        OneFingerCase{"RightDown", 0.5f, {0, -kUnit / 2}, {-0.5f, 0, 0}, {0, 0, 0}},
        // Inwards on the right cannot make the right grin negative.
        OneFingerCase{"RightInwardsStopsAtZero", 0.5f, {-kUnit, 0}, {0, 0, 0}, {0, 0, 0}},
        // Far up: bounded by the controller's maximum.
        OneFingerCase{"LeftFarUpIsBounded", -0.5f, {0, 3 * kUnit}, {0, 1, 0}, {0, 0, 0}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Mouth, TheFirstPressFixesTheMouthsCentreForGood) {
  Face face;
  Started(face);
  const Vec2 centre =
      face.camera->WorldToScreenPoint(face.mouth_collider->transform().position()).xy();
  face.h.Tap(OnMouth(face, 0.5f));
  EXPECT_EQ(face.grimace->V3_ColliderScreenCenter.xy(), centre);
  // The view moves; a press just left of the old centre now lies right of the mouth on screen,
  // yet it is still read as left: it moves the left corner.
  face.camera->transform().SetPosition(face.camera->transform().position() + Vec3{0.3f, 0, 0});
  face.h.Step();
  const Vec2 at = centre + Vec2{-10, -30};
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + Vec2{0, kUnit / 2});
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_ColliderScreenCenter.xy(), centre);
  EXPECT_FLOAT_EQ(Local(face, kMouth).y, 0.5f);
  EXPECT_FLOAT_EQ(Local(face, kMouth).x, 0.0f);
}

TEST(Mouth, APressOffTheMouthOrOutsideTheGrimaceWorkshopStartsNothing) {
  Face face;
  Started(face);
  face.h.TouchBegin(0, face.EmptySpot());
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_StartPos, Vec3());
  face.h.TouchEnd(0, face.EmptySpot());
  face.h.Step();
  face.navigator->ActualWorkshop = 2;
  face.h.TouchBegin(0, OnMouth(face, 0.5f));
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_StartPos, Vec3());
}

// ---- Release ------------------------------------------------------------------------------------

TEST(Mouth, ReleaseStoresTheFaceClosesTheMasksAndFreesTheFinger) {
  Face face;
  Started(face);
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  store.SetFloat("MouthController_base_X-1", -7.0f);
  const Vec2 at = OnMouth(face, 0.5f);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + Vec2{0, kUnit / 2});
  face.h.Step();
  face.h.TouchEnd(0, at + Vec2{0, kUnit / 2});
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_StartPos, Vec3());
  EXPECT_EQ(face.grimace->V3_SecondStartPos, Vec3());
  EXPECT_TRUE(face.masks->OpenMasks.empty());
  EXPECT_EQ(face.masks->CloseMasks.size(), 4u);
  EXPECT_FLOAT_EQ(store.GetFloat("MouthController_base_X-1"), 0.5f);
  EXPECT_FLOAT_EQ(face.grimace->F_LastMouthXValue, 0.5f);
}

// The stretch sound ends with the gesture, not at some later gesture that finds the finger still.
TEST(Mouth, TheMouthSoundPlaysWhileTheFingerMovesAndStopsAtRelease) {
  Face face;
  Started(face);
  const Vec2 at = OnMouth(face, -0.5f);
  face.h.TouchBegin(0, at);
  face.h.Step();
  EXPECT_FALSE(face.SoundPlaying(4));  // one position so far: still
  face.h.TouchMove(0, at + Vec2{0, 20});
  face.h.Step();
  EXPECT_TRUE(face.SoundPlaying(4));
  face.h.TouchEnd(0, at + Vec2{0, 20});
  face.h.Step();
  EXPECT_FALSE(face.SoundPlaying(4));
  EXPECT_TRUE(face.grimace->LastPoints.empty());
}

// A gesture whose workshop closed under the finger still ends at the release, so dragging and
// swiping work again; only the grimace workshop stores the face.
TEST(Mouth, AReleaseAfterTheWorkshopChangedEndsTheGestureWithoutStoringTheFace) {
  Face face;
  Started(face);
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  store.SetFloat("MouthController_base_X-1", -7.0f);
  const Vec2 at = OnMouth(face, 0.5f);
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchMove(0, at + Vec2{0, kUnit / 2});
  face.h.Step();
  face.navigator->ActualWorkshop = 2;
  face.h.TouchEnd(0, at + Vec2{0, kUnit / 2});
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_StartPos, Vec3());
  EXPECT_TRUE(face.masks->OpenMasks.empty());
  EXPECT_EQ(store.GetFloat("MouthController_base_X-1"), -7.0f);
  // The next touch drags a handle again.
  face.h.Drag(0, face.Screen(*face.nose), face.Screen(*face.nose) + Vec2{0, 40}, 2);
  EXPECT_NE(face.nose->transform().localPosition(), Vec3());
}

// The grin and the untouched corner come from the last gesture, not from the controllers: after
// a reset the next gesture brings them back as that gesture left them, on its first frame.
TEST(Mouth, TheNextGestureTakesTheGrinAndTheOtherCornerFromTheLastGesture) {
  Face face;
  Started(face);
  const Vec2 right = OnMouth(face, 0.5f);
  face.h.Drag(0, right, right + Vec2{kUnit / 2, kUnit / 2}, 2);
  ASSERT_EQ(Local(face, kGrin), Vec3(0, 0.5f, 0));
  ASSERT_EQ(Local(face, kMouth), Vec3(0.5f, 0, 0));
  face.controllers[kGrin]->transform().SetLocalPosition(Vec3());  // a reset put them back
  face.controllers[kMouth]->transform().SetLocalPosition(Vec3());
  face.h.Step();
  const Vec2 left = OnMouth(face, -0.5f);
  face.h.TouchBegin(0, left);
  face.h.Step();
  face.h.TouchMove(0, left + Vec2{0, kUnit / 4});
  face.h.Step();
  EXPECT_EQ(Local(face, kMouth), Vec3(0.5f, 0.25f, 0));
  EXPECT_EQ(Local(face, kGrin), Vec3(0, 0.5f, 0));
  // Only the corner on the finger's side starts from its controller.
  face.h.TouchEnd(0, left + Vec2{0, kUnit / 4});
  face.h.Step();
  face.controllers[kMouth]->transform().SetLocalPosition(Vec3(0.2f, -0.5f, 0));
  face.h.Step();
  face.h.TouchBegin(0, left);
  face.h.Step();
  face.h.TouchMove(0, left + Vec2{0, kUnit / 4});
  face.h.Step();
  EXPECT_EQ(Local(face, kMouth), Vec3(0.5f, -0.25f, 0));
}

// ---- Two fingers --------------------------------------------------------------------------------

struct TwoFingerCase {
  const char* name;
  Vec2 second;                   // where the second finger lands, from the first
  Vec2 first_move, second_move;  // then both move by these
  int mode;
  Shape shape;
  Vec3 expected;
};

class TwoFingers : public testing::TestWithParam<TwoFingerCase> {};

TEST_P(TwoFingers, DecideTheirModeOnceAndShapeIt) {
  const TwoFingerCase& c = GetParam();
  Face face({.dt = 0.02f});
  Started(face);
  const Vec2 a = OnMouth(face, -0.3f);
  const Vec2 b = a + c.second;
  face.h.TouchBegin(0, a);
  face.h.Step();
  face.h.TouchBegin(1, b);
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_SecondStartPos, Vec3(b, 0));
  EXPECT_EQ(face.grimace->I_MouthMode, -1);  // the distance has not changed yet
  face.h.TouchMove(0, a + c.first_move);
  face.h.TouchMove(1, b + c.second_move);
  face.h.Step();
  EXPECT_EQ(face.grimace->I_MouthMode, c.mode);
  EXPECT_EQ(Local(face, c.shape), c.expected) << gz::ToString(Local(face, c.shape));
  EXPECT_TRUE(Open(face, c.mode == 1 ? 1 : 3));
  EXPECT_FALSE(Open(face, 0));
  EXPECT_FALSE(Open(face, 2));
  // The mode holds: spreading a zigzag does not turn it into a smile.
  face.h.TouchMove(0, a + c.first_move + Vec2{-40, 0});
  face.h.TouchMove(1, b + c.second_move + Vec2{40, 0});
  face.h.Step();
  EXPECT_EQ(face.grimace->I_MouthMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TwoFingers,
    testing::Values(
        // Side by side, spreading from 120 to 150 pixels: R = 1.25, x = 2 (1.25 - 1) = 0.5.
        TwoFingerCase{
            "SideBySideSpreadIsASmileWidth", {120, 0}, {-15, 0}, {15, 0}, 1, kSmile, {0.5f, 0, 0}},
        // One above the other, pinching to 90: R = 0.75, y = -2 (0.75 - 1) = 0.5.
        TwoFingerCase{
            "StackedPinchIsASmileHeight", {0, 120}, {0, 15}, {0, -15}, 1, kSmile, {0, 0.5f, 0}},
        // Both up by about half a unit, the distance changing by 2 pixels: a zigzag of the mean
        // vertical travel.
        TwoFingerCase{
            "TravellingTogetherIsAZigzag", {120, 0}, {0, 64}, {2, 64}, 0, kZigzag, {0, 0.5f, 0}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Mouth, LosingTheSecondFingerEndsTheShapingUntilRelease) {
  Face face({.dt = 0.02f});
  Started(face);
  const Vec2 a = OnMouth(face, -0.3f);
  const Vec2 b = a + Vec2{120, 0};
  face.h.TouchBegin(0, a);
  face.h.TouchBegin(1, b);  // both at once: the later touch is the second
  face.h.Step();
  EXPECT_EQ(face.grimace->V3_SecondStartPos, Vec3(b, 0));
  face.h.TouchMove(0, a + Vec2{-15, 0});
  face.h.TouchMove(1, b + Vec2{15, 0});
  face.h.Step();
  const Vec3 smile = Local(face, kSmile);
  face.h.TouchEnd(1, b + Vec2{15, 0});
  face.h.Step(2);
  face.h.TouchMove(0, a + Vec2{-60, 90});
  face.h.Step();
  EXPECT_EQ(Local(face, kSmile), smile);
  EXPECT_EQ(Local(face, kMouth), Vec3());  // no one-finger shaping either
  EXPECT_NE(face.grimace->V3_StartPos, Vec3());
}

// Two fingers that start on the same point have no distance to compare: nothing becomes NaN.
TEST(Mouth, FingersStartingOnOnePointLeaveTheSmileAlone) {
  Face face;
  Started(face);
  const Vec2 a = OnMouth(face, 0.0f);
  face.h.TouchBegin(0, a);
  face.h.TouchBegin(1, a);
  face.h.Step();
  face.h.TouchMove(0, a + Vec2{-20, 0});
  face.h.TouchMove(1, a + Vec2{20, 0});
  face.h.Step();
  EXPECT_EQ(face.grimace->I_MouthMode, 1);
  EXPECT_EQ(Local(face, kSmile), Vec3());
  EXPECT_FLOAT_EQ(face.animator->GetFloat("smile_x"), 0.0f);
}

// ---- The mask row -------------------------------------------------------------------------------

TEST(MouthMasks, OpenAndCloseMoveMasksBetweenTheListsOnce) {
  Face face;
  Started(face);
  ChooseMouthMode& m = *face.masks;
  EXPECT_EQ(m.CloseMasks.size(), 4u);
  m.OpenSpecificMask(1);
  m.OpenSpecificMask(1);
  EXPECT_EQ(m.OpenMasks.size(), 1u);
  EXPECT_EQ(m.CloseMasks.size(), 3u);
  EXPECT_TRUE(face.mask_animators[1]->GetTrigger("Open"));
  face.h.Step();
  EXPECT_TRUE(face.mask_animators[1]->IsInState(0, "open"));
  m.OpenAllMasks();
  EXPECT_EQ(m.OpenMasks.size(), 4u);
  m.CloseSpecificMask(2);
  m.CloseSpecificMask(2);
  EXPECT_EQ(m.CloseMasks.size(), 1u);
  m.CloseAllMasks();
  EXPECT_TRUE(m.OpenMasks.empty());
  EXPECT_EQ(m.CloseMasks.size(), 4u);
}

TEST(MouthMasks, OnClickOpensAModeOnceAndClosesThePreviousOne) {
  Face face;
  Started(face);
  ChooseMouthMode& m = *face.masks;
  m.onClick(2);
  face.h.Step();
  EXPECT_TRUE(face.mask_animators[1]->IsInState(0, "open"));
  m.onClick(2);  // the same mode again: nothing
  EXPECT_FALSE(face.mask_animators[1]->GetTrigger("Close"));
  EXPECT_FALSE(face.mask_animators[1]->GetTrigger("Open"));
  m.onClick(4);
  face.h.Step();
  EXPECT_TRUE(face.mask_animators[1]->IsInState(0, "closed"));
  EXPECT_TRUE(face.mask_animators[3]->IsInState(0, "open"));
  EXPECT_EQ(m.PreviousMode, 4);
  EXPECT_TRUE(m.OpenMasks.empty());  // onClick keeps out of the lists
  m.isChecked = true;
  m.onClick(1);
  EXPECT_EQ(m.PreviousMode, 4);
}

TEST(MouthMasks, ShowMaskIsZeroBased) {
  Face face;
  Started(face);
  face.masks->ShowMask(0);
  EXPECT_EQ(face.masks->PreviousMode, 0);
  EXPECT_TRUE(face.mask_animators[0]->GetTrigger("Open"));
  face.masks->HideMask(3);
  EXPECT_TRUE(face.mask_animators[3]->GetTrigger("Close"));
}

}  // namespace
}  // namespace grimzel::test
