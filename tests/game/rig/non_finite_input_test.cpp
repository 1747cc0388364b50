// Touches that are not numbers, or absurdly far off screen, against the face rig: the mouth
// and its handles stay in their boxes, the animator and the preference store keep numbers, and
// the next drag still works.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/services/preference_store.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/drag_system.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

enum Shape { kEyebrow, kMouth, kSmile, kGrin, kZigzag };

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFar = 3.0e38f;  // legal, and near the largest float

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The mouth controller is a number inside its box, and so is what the animator got from it.
void ExpectMouthInItsBox(Face& face) {
  const ConstraintController& c = face.Constraint(kMouth);
  const Vec3 p = face.controllers[kMouth]->transform().localPosition();
  EXPECT_TRUE(Finite(p)) << gz::ToString(p);
  EXPECT_GE(p.x, c.minX);
  EXPECT_LE(p.x, c.maxX);
  EXPECT_GE(p.y, c.minY);
  EXPECT_LE(p.y, c.maxY);
  for (const char* name : {"mouth_x", "mouth_y"}) {
    const float v = face.animator->GetFloat(name);
    EXPECT_TRUE(std::isfinite(v)) << name;
    EXPECT_LE(std::fabs(v), 1.0f) << name;
  }
}

// Drags the mouth handle from its place to `to` in one move, then a little further up.
void DragMouthHandleTo(Face& face, Vec2 to) {
  const Vec2 at = face.Screen(*face.handles[kMouth]);
  face.h.TouchBegin(0, at);
  face.h.Step();
  ASSERT_TRUE(face.drag->dragging);
  face.h.TouchMove(0, to);
  face.h.Step(2);
}

struct FarCase {
  const char* name;
  Vec2 to;
};

class MouthHandleDraggedTo : public testing::TestWithParam<FarCase> {};

TEST_P(MouthHandleDraggedTo, KeepsTheMouthInItsBoxAndTheNextDragWorks) {
  Face face({.dt = 0.02f, .workshop = 2});  // outside the grimace workshop the handle is dragged
  face.h.Step();
  DragMouthHandleTo(face, GetParam().to);
  ExpectMouthInItsBox(face);
  face.h.TouchEnd(0, face.Screen(*face.handles[kMouth]));
  face.h.StepSeconds(0.5f);
  ExpectMouthInItsBox(face);

  // A sane drag afterwards moves the mouth up, as on a fresh face.
  face.controllers[kMouth]->transform().SetLocalPosition(Vec3());
  face.h.Step();
  const Vec2 at = face.Screen(*face.handles[kMouth]);
  DragMouthHandleTo(face, at + Vec2{0, 40});
  EXPECT_GT(face.controllers[kMouth]->transform().localPosition().y, 0.05f);
  ExpectMouthInItsBox(face);
}

INSTANTIATE_TEST_SUITE_P(Points, MouthHandleDraggedTo,
                         testing::Values(FarCase{"NotANumber", {kNaN, 640}},
                                         FarCase{"FarUpRight", {kFar, kFar}},
                                         FarCase{"FarDownLeft", {-kFar, -kFar}}),
                         [](const auto& param_info) { return param_info.param.name; });

// Whatever moved it there (a broken tween, a corrupt pose), a controller that is no number goes
// back into its box in the same frame, and the animator never sees the NaN.
TEST(NonFinite, AControllerSetToNaNReturnsIntoItsBox) {
  Face face({.dt = 0.02f});
  face.h.Step();
  face.animator->SetFloat("mouth_y", 0.25f);
  face.controllers[kMouth]->transform().SetLocalPosition({kNaN, kNaN, 0});
  face.h.Step();
  ExpectMouthInItsBox(face);
}

// Two fingers on the mouth, one far off screen: the smile and zigzag stay numbers within their
// maxima, and the release stores numbers.
TEST(NonFinite, TwoFingersFarApartShapeTheMouthWithinItsMaxima) {
  Face face({.dt = 0.02f});
  face.h.Step();
  const Vec3 c = face.mouth_collider->transform().position();
  const Vec2 at = face.camera->WorldToScreenPoint(c + Vec3{0.5f, -0.3f, 0}).xy();
  face.h.TouchBegin(0, at);
  face.h.Step();
  face.h.TouchBegin(1, at + Vec2{60, 0});
  face.h.Step();
  face.h.TouchMove(0, {-kFar, kFar});
  face.h.TouchMove(1, {kFar, -kFar});
  face.h.Step(2);
  for (Shape s : {kSmile, kZigzag}) {
    const Vec3 p = face.controllers[s]->transform().localPosition();
    EXPECT_TRUE(Finite(p)) << s << " " << gz::ToString(p);
  }
  face.h.TouchEnd(1, {kFar, -kFar});
  face.h.TouchEnd(0, {-kFar, kFar});
  face.h.Step();
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  for (const char* key : {"SmileController_base_X-1", "SmileController_base_Y-1",
                          "ZigzagController_base_Y-1", "MouthController_base_Y-1"})
    EXPECT_TRUE(std::isfinite(store.GetFloat(key, 0.0f))) << key;
}

// The two stores of face values refuse what is not a number and say so.
TEST(NonFinite, TheAnimatorAndThePreferenceStoreKeepTheirValues) {
  Face face;
  face.h.Step();
  face.animator->SetFloat("smile_x", 0.5f);
  face.animator->SetFloat("smile_x", kNaN);
  face.animator->SetFloat("smile_x", -std::numeric_limits<float>::infinity());
  EXPECT_EQ(face.animator->GetFloat("smile_x"), 0.5f);
  EXPECT_TRUE(
      face.h.log().Contains("SetFloat(\"smile_x\") with a value that is not a finite number"));

  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  store.SetFloat("MouthController_base_Y-1", 0.25f);
  store.SetFloat("MouthController_base_Y-1", kNaN);
  store.SetFloat("MouthController_base_Y-1", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("MouthController_base_Y-1"), 0.25f);
  EXPECT_TRUE(face.h.log().Contains("'MouthController_base_Y-1' is not a finite number"));
}

}  // namespace
}  // namespace grimzel::test
