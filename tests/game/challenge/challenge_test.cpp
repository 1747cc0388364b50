// The face challenge: the check's distances and percentage on a known target, the reward texts,
// and the set-up that pictures a random face, then hands a neutral face back to the child.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec3;
using M = GameManagerScript;

// The target fields in the check's order, so a case can push one of them away.
constexpr Vec3 M::*kTargets[] = {&M::EyeBrow_v3,         &M::L_EyeLid_Top_v3,   &M::R_EyeLid_Top_v3,
                                 &M::MouthController_v3, &M::SmileController_v3, &M::GrinController_v3,
                                 &M::ZigZagController_v3, &M::NoseController_v3, &M::L_EyeLid_Bot_v3,
                                 &M::L_Eye_v3,           &M::R_EyeLid_Bot_v3,   &M::R_Eye_v3,
                                 &M::L_Ear_v3,           &M::R_Ear_v3};

struct MatchCase {
  const char* name;
  int moved;       // the index of the one target pushed away; -1: all of them
  float distance;  // how far
  int percent;
  const char* reward;
};

class Match : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Match, ScoresTheDistancesInTheCheckOrder) {
  const MatchCase& c = GetParam();
  Workshop w;
  w.face.h.Step();
  M& m = *w.manager;
  m.SetChallengePos();
  for (int i = 0; i < 14; ++i)
    if (c.moved == -1 || c.moved == i) (m.*kTargets[i]).x += c.distance;
  m.CheckMatch();

  ASSERT_EQ(m.f.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    const float expected = (c.moved == -1 || c.moved == i) ? c.distance : 0.0f;
    EXPECT_NEAR(m.f[i], expected, 1e-5f) << "index " << i;
  }
  EXPECT_EQ(m.percent_text->text, std::to_string(c.percent) + " %");
  EXPECT_EQ(m.ScoreGems_text->text, c.reward);
}

INSTANTIATE_TEST_SUITE_P(Faces, Match,
                         ::testing::Values(MatchCase{"Identical", -1, 0.0f, 100, "+ 100"},
                                           MatchCase{"EyebrowOffByOne", 0, 1.0f, 93, "+ 75"},
                                           MatchCase{"LeftUpperLidOffByOne", 1, 1.0f, 93, "+ 75"},
                                           MatchCase{"NoseOffByOne", 7, 1.0f, 93, "+ 75"},
                                           MatchCase{"RightEarOffByOne", 13, 1.0f, 93, "+ 75"},
                                           MatchCase{"AllAtTheFirstStep", -1, 0.12f, 85, "+ 50"},
                                           MatchCase{"AllOffByATenthAndAHalf", -1, 0.2f, 75, "+ 30"},
                                           MatchCase{"AllAtTheLastStep", -1, 0.4f, 50, "+ 5"},
                                           MatchCase{"AllFarOff", -1, 0.45f, 0, "+ 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Match, BeforeAnyTargetTheNeutralFaceScoresFull) {
  Workshop w;
  w.face.h.Step();
  w.manager->CheckMatch();
  EXPECT_EQ(w.manager->percent_text->text, "100 %");
}

TEST(Match, ADistanceThatIsNotANumberScoresNothingAndSpoilsNoMean) {
  EXPECT_EQ(M::ChallengeScore(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  std::vector<float> d(14, 0.0f);
  d[3] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(M::ChallengePercent(d), 93);
}

TEST(Reward, StepsAtEachTen) {
  const std::pair<int, const char*> cases[] = {{0, "+ 0"},   {49, "+ 0"},   {50, "+ 5"},   {59, "+ 5"},
                                               {60, "+ 10"}, {69, "+ 10"},  {70, "+ 30"},  {79, "+ 30"},
                                               {80, "+ 50"}, {89, "+ 50"},  {90, "+ 75"},  {99, "+ 75"},
                                               {100, "+ 100"}};
  for (const auto& [percent, text] : cases) EXPECT_STREQ(M::RewardText(percent), text) << percent;
}

TEST(Reward, HalfwayMeansGoToTheEvenPercent) {
  struct Case {
    int perfect;     // distances of 0 first
    int at;          // then this many at `distance`
    float distance;  // the rest are far off (score 0)
    int percent;
  };
  const Case cases[] = {{12, 1, 0.376f, 90},  // a mean of 89.5
                        {11, 2, 0.244f, 88},  // 88.5
                        {9, 2, 0.34f, 72},    // 72.5
                        {9, 2, 0.284f, 74}};  // 73.5
  for (const Case& c : cases) {
    std::vector<float> d(14, 1.0f);
    for (int i = 0; i < c.perfect; ++i) d[i] = 0.0f;
    for (int i = 0; i < c.at; ++i) d[c.perfect + i] = c.distance;
    EXPECT_EQ(M::ChallengePercent(d), c.percent) << c.distance;
    EXPECT_STREQ(M::RewardText(M::ChallengePercent(d)), c.percent >= 90 ? "+ 75" : c.percent >= 80 ? "+ 50" : "+ 30");
  }
}

// ---- The set-up ---------------------------------------------------------------------------------

// How far the face is from neutral. The eyelids are left out: the grimace workshop's reset keeps
// them where the child put them.
float FaceOffset(const M& m) {
  float sum = 0.0f;
  for (const M::FaceController& c : M::kFaceControllers)
    if (std::string(c.key_stem).find("EyeLid") == std::string::npos) sum += (m.*c.field)->transform().localPosition().Length();
  return sum;
}

TEST(ChallengeSetUp, HidesTheUiThenLeavesATargetANeutralFaceAndControlWithTheChild) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  ASSERT_TRUE(w.manager->canModify);
  w.manager->NewChallenge();
  w.face.h.StepSeconds(1.0f);
  EXPECT_FALSE(w.manager->canModify);
  EXPECT_FALSE(w.manager->UI->activeSelf());
  EXPECT_GT(FaceOffset(*w.manager), 0.05f);  // the random face is on while it is pictured

  w.face.h.StepSeconds(2.5f);
  EXPECT_TRUE(w.manager->canModify);
  EXPECT_TRUE(w.manager->UI->activeSelf());
  EXPECT_LT(FaceOffset(*w.manager), 1e-3f);
  // The target is the random face, not the neutral one: the neutral face no longer matches it.
  w.manager->CheckMatch();
  EXPECT_NE(w.manager->percent_text->text, "100 %");
}

TEST(ChallengeSetUp, AChildWhoLeftTheGrimaceWorkshopMeanwhileGetsNoManipulation) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  w.face.h.world().Find("Canvas/GrimaceFaces/Mouth2")->GetComponent<gz::Button>()->Press();
  w.face.h.StepSeconds(0.5f);
  w.nav->GoToWorkShop(2);
  w.face.h.StepSeconds(3.5f);
  EXPECT_FALSE(w.manager->canModify);
  EXPECT_TRUE(w.manager->UI->activeSelf());
  EXPECT_FALSE(w.face.h.world().Find("Canvas/ChallengePanel")) << "the card stays with its workshop";
}

}  // namespace
}  // namespace grimzel::test
