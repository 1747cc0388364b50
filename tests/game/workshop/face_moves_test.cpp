// Whole-face moves on the manager: random targets inside each controller's limits, the random
// pose, the reset and the stored poses in the preference store.

#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "engine/services/preference_store.h"
#include "game/rig/bone_controller.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller.h"
#include "game/rig/eye_controller_script.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec3;
using M = GameManagerScript;

// ---- Random targets -----------------------------------------------------------------------------

struct LimitCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters and digits
  // only.
  const char* name;
  int kind;  // 0 ConstraintController, 1 Bone_controller, 2 EyeController, 3 none
  float min_x, max_x, min_y, max_y;     // the component's limits
  float lo_x, hi_x, lo_y, hi_y;         // where the targets must fall
};

class RandomTarget : public ::testing::TestWithParam<LimitCase> {};

// A template because the three controllers are only required to have the same four field names,
// not a common base.
template <class T>
void SetLimits(T& c, const LimitCase& l) {
  c.minX = l.min_x, c.maxX = l.max_x, c.minY = l.min_y, c.maxY = l.max_y;
  c.SetEnabled(false);  // limits only: this object drives nothing
}

TEST_P(RandomTarget, FallsInsideTheShrunkLimitsAndReachesThem) {
  const LimitCase& l = GetParam();
  Workshop w;
  w.face.h.Step();
  gz::GameObject& g = w.face.h.world().activeScene()->CreateObject("Probe");
  // Kind 3 matches none of these lines, so the probe carries no limits and each target must be
  // exactly zero.
  if (l.kind == 0) SetLimits(g.AddComponent<ConstraintController>(), l);
  if (l.kind == 1) SetLimits(g.AddComponent<Bone_controller>(), l);
  if (l.kind == 2) SetLimits(g.AddComponent<EyeController>(), l);
  // A fixed seed gives the same draws on each run, so the checks on the extremes cannot fail by
  // chance.
  gz::Random::Seed(11);
  float seen_lo_x = 1e9f, seen_hi_x = -1e9f, seen_lo_y = 1e9f, seen_hi_y = -1e9f;
  for (int i = 0; i < 4000; ++i) {
    const Vec3 v = w.manager->RandomV3(g);
    ASSERT_GE(v.x, l.lo_x);
    ASSERT_LE(v.x, l.hi_x);
    ASSERT_GE(v.y, l.lo_y);
    ASSERT_LE(v.y, l.hi_y);
    ASSERT_EQ(v.z, 0.0f);
    seen_lo_x = std::min(seen_lo_x, v.x), seen_hi_x = std::max(seen_hi_x, v.x);
    seen_lo_y = std::min(seen_lo_y, v.y), seen_hi_y = std::max(seen_hi_y, v.y);
  }
  // The whole range is used, not a narrower one.
  const float slack = 0.01f + 0.01f * (l.hi_x - l.lo_x);
  // For the constraint case the slack is 0.01 + 0.01 * 1.8 = 0.028. It is taken from the x range
  // and used for y as well, whose range there is 3.6 wide; 4000 even draws lie about 0.001 apart.
  EXPECT_NEAR(seen_lo_x, l.lo_x, slack);
  EXPECT_NEAR(seen_hi_x, l.hi_x, slack);
  EXPECT_NEAR(seen_lo_y, l.lo_y, slack);
  EXPECT_NEAR(seen_hi_y, l.hi_y, slack);
}

// The rows carry the shrink factors: 0.9 on both axes for the constraint and the eye, but 0.8 on x
// and 0.95 on y for the bone. A constraint limit of 2 thus becomes 1.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomTarget,
    ::testing::Values(LimitCase{"Constraint", 0, -1, 1, -2, 2, -0.9f, 0.9f, -1.8f, 1.8f},
                      LimitCase{"Bone", 1, -1, 1, -1, 1, -0.8f, 0.8f, -0.95f, 0.95f},
                      LimitCase{"Eye", 2, -1, 1, -0.5f, 0.5f, -0.9f, 0.9f, -0.45f, 0.45f},
                      LimitCase{"NoLimits", 3, 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RandomTarget, TheZigzagKeepsOnlyMiddlingHeights) {
  Workshop w;
  w.face.h.Step();
  ConstraintController& zigzag = w.face.Constraint(4);
  zigzag.minY = -1.0f / 0.9f, zigzag.maxY = 1.0f / 0.9f;  // [-1, 1] once shrunk
  gz::Random::Seed(3);
  int zeros = 0, kept = 0;
  for (int i = 0; i < 2000; ++i) {
    const float y = w.manager->RandomV3(*w.manager->ZigzagController_base).y;
    // A height beyond half of the shrunk limit is replaced by 0 and not drawn again. An even draw
    // practically never gives exactly 0, so a zero marks a rejected height.
    if (y == 0.0f) {
      ++zeros;
    } else {
      ++kept;
      ASSERT_LE(std::abs(y), 0.5f + 1e-6f);
    }
  }
  // Around 1000 of the 2000 draws are expected on each side; 800 leaves room for chance.
  EXPECT_GT(zeros, 800);  // half the draws land beyond the middle half
  EXPECT_GT(kept, 800);
}

TEST(RandomTarget, AnEyesHeightFollowsItsLids) {
  Workshop w;
  w.face.h.Step();
  EyeController& eye = *w.face.eyes[0]->GetComponent<EyeController>();
  eye.minX = -1, eye.maxX = 1, eye.minY = -0.5f, eye.maxY = 0.5f;
  gz::Random::Seed(5);
  for (int i = 0; i < 2000; ++i) {
    const Vec3 v = w.manager->RandomV3LimitedEye(*w.face.eyes[0], true, 0.1f, -0.2f);
    ASSERT_GE(v.x, -0.9f);
    ASSERT_LE(v.x, 0.9f);
    // The bounds come to -0.85 and 0.75: each lid's height, moved outwards by 0.7 and back in by
    // 0.05. On x the eye keeps its own limits, shrunk by 0.9.
    ASSERT_GE(v.y, -0.2f - 0.7f + 0.05f - 1e-6f);
    ASSERT_LE(v.y, 0.1f + 0.7f - 0.05f + 1e-6f);
  }
}

// ---- Random pose and reset ----------------------------------------------------------------------

TEST(RandomPose, MovesTheWholeFaceAndEndsWithTheNose) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  bool heads = false, tails = false;
  // The pose depends on a coin toss, and twelve seeds are enough to see both outcomes.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    gz::Random::Seed(seed);
    w.manager->SetRandomPose();
    EXPECT_TRUE(w.manager->isResetting);
    EXPECT_TRUE(w.face.drag->AllEnabled);
    // Both flags go up within the call and come down only when the move is over, which takes less
    // than 0.45 seconds.
    w.face.h.StepSeconds(0.45f);
    EXPECT_FALSE(w.manager->isResetting);
    EXPECT_FALSE(w.face.drag->AllEnabled);
    const Vec3 lid = w.manager->L_EyeLid_Top->transform().localPosition();
    // One outcome puts both upper lids at exactly this place, which is how the test recognises it.
    // The other leaves the eyebrow controller at zero.
    if (lid == Vec3{0, -0.05f, 0} && w.manager->R_EyeLid_Top->transform().localPosition() == lid) {
      heads = true;
    } else {
      tails = true;
      EXPECT_EQ(w.manager->EyebrowController_base->transform().localPosition(), Vec3::Zero());
    }
  }
  EXPECT_TRUE(heads);
  EXPECT_TRUE(tails);
}

// A face that the reset and the stored poses must bring back: every controller off its zero.
void PutFaceAside(GameManagerScript& m) {
  // Each controller gets an offset of its own, 0.01 for the first up to 0.14 for the last, so two
  // swapped entries would be noticed. The z of 0.02 is there because poses store only x and y.
  for (size_t i = 0; i < M::kFaceControllers.size(); ++i) {
    const float d = 0.01f * static_cast<float>(i + 1);
    (m.*M::kFaceControllers[i].field)->transform().SetLocalPosition({d, -d, 0.02f});
  }
}

void ExpectFaceAside(GameManagerScript& m) {
  // The expected z is 0, not the 0.02 set by PutFaceAside. A face that was never loaded, only left
  // as it was, therefore fails here.
  for (size_t i = 0; i < M::kFaceControllers.size(); ++i) {
    const float d = 0.01f * static_cast<float>(i + 1);
    EXPECT_EQ((m.*M::kFaceControllers[i].field)->transform().localPosition(), (Vec3{d, -d, 0}))
        << M::kFaceControllers[i].object_name;
  }
}

TEST(StoredPoses, LoadingTheGrimaceAfterAResetBringsTheFaceBack) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(2);
  w.Settle();
  PutFaceAside(*w.manager);
  // The test saves nothing by hand, so the reset itself has to store the face as record -1 before
  // it moves the controllers.
  w.manager->Reset();
  w.face.h.StepSeconds(0.5f);
  EXPECT_EQ(w.manager->NoseController->transform().localPosition(), Vec3::Zero());
  EXPECT_EQ(w.manager->L_Ear->transform().localPosition(), Vec3::Zero());
  w.manager->LoadPose(-1);
  ExpectFaceAside(*w.manager);
}

TEST(StoredPoses, SaveGrimaceWritesTwentyEightEntriesOfRecordMinusOne) {
  Workshop w;
  w.face.h.Step();
  PutFaceAside(*w.manager);
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  // The store is shared, so it is emptied first; otherwise entries left by another test could make
  // up the count.
  store.DeleteAll();
  w.manager->SaveGrimace();
  int entries = 0;
  for (const M::FaceController& c : M::kFaceControllers)
    for (const char* axis : {"_X", "_Y"}) entries += store.HasKey(std::string(c.key_stem) + axis + "-1");
  EXPECT_EQ(entries, 28);
  EXPECT_FLOAT_EQ(store.GetFloat("NoseController_X-1"), 0.06f);
  EXPECT_FLOAT_EQ(store.GetFloat("R_Ear_Y-1"), -0.14f);
  EXPECT_FLOAT_EQ(store.GetFloat("EyebrowController_base_X-1"), 0.01f);
}

TEST(StoredPoses, AnAbsentRecordLoadsTheNeutralFace) {
  Workshop w;
  w.face.h.Step();
  PutFaceAside(*w.manager);
  // Nothing has been stored under 41. Its absent entries count as zero, so the face is flattened
  // and does not stay as it was.
  w.manager->LoadPose(41);
  for (const M::FaceController& c : M::kFaceControllers)
    EXPECT_EQ((w.manager->*c.field)->transform().localPosition(), Vec3::Zero()) << c.object_name;
}

TEST(StoredPoses, TheGrimaceWorkshopRemembersItsFaceAcrossAVisitElsewhere) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  PutFaceAside(*w.manager);
  w.nav->GoToWorkShop(2);  // closing grimace stores the face
  w.Settle();
  // Flattened by hand, so that only the stored record can bring the offsets back.
  for (const M::FaceController& c : M::kFaceControllers)
    (w.manager->*c.field)->transform().SetLocalPosition(Vec3::Zero());
  w.nav->GoToWorkShop(1);
  // There is no settling before this check: the face must be loaded within the GoToWorkShop call.
  ExpectFaceAside(*w.manager);
}

TEST(Reset, InTheGrimaceWorkshopTheEyelidsStay) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  PutFaceAside(*w.manager);
  const Vec3 lid = w.manager->L_EyeLid_Top->transform().localPosition();
  w.manager->Reset();
  w.face.h.StepSeconds(0.5f);
  EXPECT_EQ(w.manager->MouthController_base->transform().localPosition(), Vec3::Zero());
  // Only x and y are compared, since the reset is not required to keep the z of 0.02.
  EXPECT_EQ(w.manager->L_EyeLid_Top->transform().localPosition().xy(), lid.xy());
}

TEST(Reset, OutsideTheGrimaceWorkshopTheEyelidsGoBackToo) {
  Workshop w;
  w.face.h.Step();
  // No workshop is chosen here, so the reset runs in the one the game starts with, which is not
  // the grimace workshop.
  w.Settle();
  PutFaceAside(*w.manager);
  w.manager->Reset();
  w.face.h.StepSeconds(0.5f);
  for (gz::GameObject* lid : {w.manager->L_EyeLid_Top.Get(), w.manager->L_EyeLid_Bot.Get(),
                              w.manager->R_EyeLid_Top.Get(), w.manager->R_EyeLid_Bot.Get()})
    EXPECT_EQ(lid->transform().localPosition(), Vec3::Zero()) << lid->name;
}

}  // namespace
}  // namespace grimzel::test
