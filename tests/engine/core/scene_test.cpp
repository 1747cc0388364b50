// Scene registry, loading at once and in the background, and objects that survive loads.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/harness.h"
#include "tests/support/recorder.h"

namespace gz {
namespace {

using test::Harness;

struct Keeper : Component {
  GZ_COMPONENT(Keeper)
  void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};

// Registration order sets the build index: "Splash" is 0 and "CharacterSelection" is 1, which
// tests below rely on when they load by number.
void Register(SceneRegistry& r) {
  r.Register("Splash", [](Scene& s) {
    s.CreateObject("Logo");
    s.CreateObject("Persistent").AddComponent<Keeper>();
  });
  r.Register("CharacterSelection", [](Scene& s) { s.CreateObject("Menu"); });
}

// One per game: a copy that a later scene brings removes itself as it wakes.
struct Single : Component {
  GZ_COMPONENT(Single)
  static inline Single* instance = nullptr;
  // Static, so it counts the starts of the kept object and its copies together; the test resets it
  // for each pass.
  static inline int starts = 0;
  void Awake() override {
    // The first to wake becomes the instance and is kept across loads. A later copy asks for its
    // own destruction and returns before it can take over the pointer or be kept too.
    if (instance && instance != this) {
      world().Destroy(gameObject());
      return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
  }
  void Start() override { ++starts; }
  void OnDestroy() override {
    // A dying copy must not clear the pointer to the kept one, or the next copy would take itself
    // for the first.
    if (instance == this) instance = nullptr;
  }
};

TEST(Scenes, ACopyThatDestroysItselfInAwakeAfterASwitchNeverStarts) {
  for (const bool in_background : {false, true}) {
    Single::instance = nullptr;  // the last world went without hooks
    Single::starts = 0;
    Harness h;
    h.world().sceneRegistry().Register(
        "Menu", [](Scene& s) { s.CreateObject("Sound").AddComponent<Single>(); });
    ASSERT_TRUE(h.world().OpenScene("Menu"));
    h.Step();
    EXPECT_EQ(Single::starts, 1);
    if (in_background) {
      auto op = h.world().LoadSceneAsync("Menu");
      ASSERT_TRUE(h.StepUntil([&] { return op->isDone; }, 10));
    } else {
      h.world().LoadScene("Menu");
      h.Step();
    }
    // Gone at the end of the frame that switched.
    EXPECT_EQ(h.world().FindObjectsOfType<Single>().size(), 1u) << in_background;
    // Two more frames, in which a start still pending for the destroyed copy would raise the count
    // to 2.
    h.Step(2);
    EXPECT_EQ(Single::starts, 1) << in_background;
  }
}

// Order -1 lets this Start run ahead of Old's, so that Old is still waiting for its own when
// OpenScene replaces the scene.
struct OpensOnStart : Component {
  GZ_COMPONENT(OpensOnStart)
  static constexpr int kExecutionOrder = -1;
  void Start() override { world().OpenScene("Next"); }
};

// The scene is replaced while the Start pass still lists the old scene's components.
TEST(Scenes, OpeningASceneFromStartForgetsTheOldScenesPendingStarts) {
  Harness h;
  std::vector<std::string> events;
  h.world().sceneRegistry().Register("First", [&](Scene& s) {
    s.CreateObject("Opener").AddComponent<OpensOnStart>();
    s.CreateObject("Old").AddComponent<test::Recorder>(&events, "Old");
  });
  h.world().sceneRegistry().Register("Next", [&](Scene& s) {
    s.CreateObject("New").AddComponent<test::Recorder>(&events, "New");
  });
  ASSERT_TRUE(h.world().OpenScene("First"));
  // Drops what opening "First" recorded, so the front entry is the first event of the switch
  // itself.
  events.clear();
  h.Step(2);
  EXPECT_EQ(events.front(), "Old.OnDisable");
  EXPECT_EQ(std::count(events.begin(), events.end(), "Old.Start"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "New.Start"), 1);
}

struct PuffsOnDestroy : Component {
  GZ_COMPONENT(PuffsOnDestroy)
  void OnDestroy() override { world().CreateObject("Puff"); }
};

// What an OnDestroy makes while its scene closes lands in that scene, and goes with it.
TEST(Scenes, ObjectsMadeWhileASceneClosesGoWithIt) {
  Harness h;
  h.world().sceneRegistry().Register(
      "Bath", [](Scene& s) { s.CreateObject("Bubble").AddComponent<PuffsOnDestroy>(); });
  Register(h.world().sceneRegistry());
  ASSERT_TRUE(h.world().OpenScene("Bath"));
  h.Step();
  // Only requests the switch; the step below carries it out, and there Bubble's OnDestroy makes
  // "Puff". Had "Puff" landed in the new scene, the count would be 2.
  h.world().LoadScene("CharacterSelection");
  h.Step();
  EXPECT_NE(h.world().Find("Menu"), nullptr);
  EXPECT_EQ(h.world().objectCount(), 1);  // "Menu" only
}

TEST(Scenes, BackgroundLoadReachesNinetyPercentThenSwitches) {
  Harness h;
  ASSERT_TRUE(h.Open(Register, "Splash"));
  EXPECT_EQ(h.world().activeScene()->buildIndex(), 0);
  auto op = h.world().LoadSceneAsync("CharacterSelection");
  std::vector<float> seen;
  // While the load is unfinished the old scene must stay in place, so "Logo" is looked for after
  // each frame. The cap of ten ends the loop if the load never completes.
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
  // Set before the first step, so the load climbs to 0.9 and holds there with the old scene live.
  // Once released, one step is enough to switch.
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
  // LoadScene has accepted the request, yet the old scene's object is still there until the step
  // has run.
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
