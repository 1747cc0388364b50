// Scene registry, loading at once and in the background, and objects that survive loads.

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

struct Keeper : Component {
  GZ_COMPONENT(Keeper)
  void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};

void Register(SceneRegistry& r) {
  r.Register("Splash", [](Scene& s) {
    s.CreateObject("Logo");
    s.CreateObject("Persistent").AddComponent<Keeper>();
  });
  r.Register("CharacterSelection", [](Scene& s) { s.CreateObject("Menu"); });
}

TEST(Scenes, BackgroundLoadReachesNinetyPercentThenSwitches) {
  Harness h;
  ASSERT_TRUE(h.Open(Register, "Splash"));
  EXPECT_EQ(h.world().activeScene()->buildIndex(), 0);
  auto op = h.world().LoadSceneAsync("CharacterSelection");
  std::vector<float> seen;
  for (int i = 0; i < 10 && !op->isDone; ++i) {
    h.Step();
    if (!op->isDone) {
      seen.push_back(op->progress);
      EXPECT_NE(h.world().Find("Logo"), nullptr);
    }
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(h.world().Find("Logo"), nullptr);
  EXPECT_NE(h.world().Find("Menu"), nullptr);
  EXPECT_NE(h.world().Find("Persistent"), nullptr);
  EXPECT_EQ(h.world().activeScene()->name(), "CharacterSelection");
}

TEST(Scenes, HeldActivationWaitsAtNinetyPercent) {
  Harness h;
  ASSERT_TRUE(h.Open(Register, "Splash"));
  auto op = h.world().LoadSceneAsync(1);
  op->allowSceneActivation = false;
  h.Step(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_NE(h.world().Find("Logo"), nullptr);
  op->allowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(h.world().Find("Menu"), nullptr);
}

TEST(Scenes, LoadingAtOnceHappensAtTheEndOfTheFrameAndUnknownNamesAreLogged) {
  Harness h;
  ASSERT_TRUE(h.Open(Register, "Splash"));
  EXPECT_TRUE(h.world().LoadScene("CharacterSelection"));
  EXPECT_NE(h.world().Find("Logo"), nullptr);
  h.Step();
  EXPECT_NE(h.world().Find("Menu"), nullptr);
  EXPECT_FALSE(h.world().LoadScene("Nowhere"));
  EXPECT_FALSE(h.world().LoadScene(7));
  EXPECT_TRUE(h.log().Contains("no scene named 'Nowhere'"));
  EXPECT_TRUE(h.log().Contains("no scene with build index 7"));
}

}  // namespace
}  // namespace gz
