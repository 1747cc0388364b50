// The scene flow's game side on small scenes: the loading scene's wait and blinking text, the
// loading cover's fades and its progress during a slow background load, and the character
// selection's picks.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/app/load_manager.h"
#include "game/flow/character_select.h"
#include "game/flow/loading_screen_manager.h"
#include "game/sound/sound_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"

namespace grimzel {
namespace {

// A cover as content makes it: the canvas group and a slider with a fill under the loader.
LoadManager& MakeCover(gz::Scene& s) {
  gz::GameObject& cover = s.CreateObject("Cover");
  cover.AddComponent<gz::RectTransform>();
  cover.AddComponent<gz::CanvasGroup>();
  gz::GameObject& bar = s.CreateObject("Bar", &cover);
  bar.AddComponent<gz::RectTransform>();
  gz::GameObject& fill = s.CreateObject("Fill", &bar);
  bar.AddComponent<gz::Slider>().fillRect = &fill.AddComponent<gz::RectTransform>();
  gz::GameObject& label = s.CreateObject("Label", &cover);
  label.AddComponent<gz::RectTransform>();
  auto& loader = cover.AddComponent<LoadManager>();
  loader.LoadingText = &label.AddComponent<gz::Text>();
  return loader;
}

class FlowTest : public ::testing::Test {
 protected:
  explicit FlowTest(float dt = 1.0f / 60.0f) : h(dt) { test::StartLikeTheApp(h.world()); }
  // A load still preparing when the world goes is waited for: let it finish.
  ~FlowTest() override {
    if (played) played->store(1e9f);
  }

  // "Start" (0) holds a cover and a selection; "Next" (1) and "Other" (2) are empty; "Slow" (3)
  // is prepared until the test has played 2.5 s.
  void Register() {
    gz::SceneRegistry& r = h.world().sceneRegistry();
    r.Register("Start", [this](gz::Scene& s) {
      loader = &MakeCover(s);
      select = &s.CreateObject("Selection").AddComponent<CharacterSelect>();
      select->Sc_LoadManager = loader;
      select->BramkoScene = "Next";
      select->MiviScene = "Other";
      select->GorventScene = "Missing";
    });
    r.Register("Next", [](gz::Scene& s) { s.CreateObject("NextThing"); });
    r.Register("Other", [](gz::Scene& s) { s.CreateObject("OtherThing"); });
    r.Register("Slow", [](gz::Scene& s) { s.CreateObject("SlowThing"); });
    played = std::make_shared<std::atomic<float>>(0.0f);
    finished = std::make_shared<std::atomic<bool>>(false);
    r.SetPreparer("Slow", [played = played, finished = finished](std::atomic<float>& progress) {
      while (played->load() < 2.5f) {
        progress = played->load() / 2.5f;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      progress = 1.0f;
      *finished = true;
    });
  }
  // Opened as by a load: after the app's first frame.
  void Open(const std::string& name) {
    Register();
    h.Step();
    h.world().OpenScene(name);
  }
  // One frame, telling the slow scene's preparer how long its load has been going.
  // Once its time has come the test waits for the worker, so the switch comes in the frames a
  // real game would see it, however slowly the machine runs threads.
  void StepPlayed() {
    h.Step();
    played->store(static_cast<float>(h.world().time().timeAsDouble - load_started));
    if (played->load() < 2.5f) return;
    for (int i = 0; i < 2000 && !*finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  gz::test::Harness h;
  LoadManager* loader = nullptr;
  CharacterSelect* select = nullptr;
  std::shared_ptr<std::atomic<float>> played;
  std::shared_ptr<std::atomic<bool>> finished;
  double load_started = 0.0;
};

std::string Active(gz::World& w) { return w.activeScene()->name(); }

// ---- The loading scene ----------------------------------------------------------------------------

TEST_F(FlowTest, TheLoadingSceneWaitsItsTimeThenLoadsTheSceneWhileItsTextBlinks) {
  Register();
  gz::Text* text = nullptr;
  h.world().sceneRegistry().Register("Loading", [&](gz::Scene& s) {
    gz::GameObject& label = s.CreateObject("LoadingText");
    label.AddComponent<gz::RectTransform>();
    text = &label.AddComponent<gz::Text>("Loading...");
    auto& m = s.CreateObject("Manager").AddComponent<LoadingScreenManager>();
    m.LoadingText = text;
    m.SceneIndex = 2;
    m.WaitTime = 2.5f;
  });
  h.world().OpenScene("Loading");
  h.StepSeconds(0.5f);
  const float half_way = text->color.a;
  h.StepSeconds(0.5f);
  EXPECT_LT(text->color.a, 0.01f);  // faded out after 1 s (OutQuad: past half at 0.5 s)
  EXPECT_LT(half_way, 0.5f);
  EXPECT_GT(half_way, 0.05f);
  h.StepSeconds(1.0f);
  EXPECT_GT(text->color.a, 0.99f);  // and back
  h.StepSeconds(0.45f);
  EXPECT_EQ(Active(h.world()), "Loading");  // still waiting
  // The background load takes a few frames after the wait.
  EXPECT_TRUE(h.StepUntil([&] { return Active(h.world()) == "Other"; }, 10));
}

// ---- The loading cover ----------------------------------------------------------------------------

class CoverAtLongFrames : public FlowTest {
 protected:
  CoverAtLongFrames() : FlowTest(0.3f) {}
};

TEST_F(CoverAtLongFrames, FadesByTheFramesTimeWithoutClamping) {
  Open("Start");
  gz::CanvasGroup& cover = *loader->Cg_LoadingCanvasGroup;
  EXPECT_FLOAT_EQ(cover.alpha, 1.0f);
  EXPECT_EQ(loader->T_ThisTransform.Get(), &loader->transform());
  EXPECT_EQ(loader->LoadingText->text, "Loading...");
  h.Step(3);
  EXPECT_NEAR(loader->F_AlphaScreen, 0.1f, 1e-5f);
  h.Step(3);  // the 1 s timer's last update comes in its fourth frame: 1 - 4 x 0.3
  EXPECT_NEAR(loader->F_AlphaScreen, -0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(cover.alpha, loader->F_AlphaScreen);
  EXPECT_FALSE(cover.blocksRaycasts);  // a faded cover lets every touch through

  loader->StartCoroutine(loader->LoadLevelAsynchronously("Slow"));
  load_started = h.world().time().timeAsDouble;
  h.Step();  // a frame's wait, then the fade's first step in the same frame
  EXPECT_TRUE(cover.blocksRaycasts);
  EXPECT_NEAR(loader->F_AlphaScreen, 0.3f, 1e-5f);
  for (int i = 0; i < 3; ++i) StepPlayed();
  EXPECT_NEAR(loader->F_AlphaScreen, 1.2f, 1e-5f);
}

TEST_F(FlowTest, ASlowLoadLogsOneLinePerFrameFillsTheBarAndSwitchesWhenReady) {
  Open("Start");
  h.StepSeconds(1.2f);
  const double started = h.world().time().timeAsDouble;
  load_started = started;
  loader->StartCoroutine(loader->LoadLevelAsynchronously("Slow"));
  h.log().Clear();
  float bar = 0.0f;
  loader->Sl_LoadingBar->onValueChanged.AddListener([&bar](float v) { bar = v; });
  int frames = 0;
  bool opaque_in_time = false;
  while (Active(h.world()) == "Start" && frames < 400) {
    const double at = h.world().time().timeAsDouble - started;
    const float alpha = loader->F_AlphaScreen;
    StepPlayed();
    ++frames;
    if (at > 0.9 && at < 1.1 && alpha > 0.99f) opaque_in_time = true;
  }
  ASSERT_EQ(Active(h.world()), "Slow");
  EXPECT_TRUE(opaque_in_time);
  EXPECT_GE(h.world().time().timeAsDouble - started, 2.5);
  EXPECT_LT(h.world().time().timeAsDouble - started, 2.6);
  EXPECT_FLOAT_EQ(bar, 1.0f);
  // Every frame of the load logged its progress, the switch frame too.
  EXPECT_EQ(h.log().Count("Loading progress: "), frames);
  EXPECT_EQ(h.log().Count("Loading progress: 100%"), 1);
}

TEST_F(FlowTest, TheAppsFirstSceneStartsWithItsCoverClear) {
  Register();
  h.world().OpenScene("Start");
  EXPECT_FLOAT_EQ(loader->F_AlphaScreen, 0.0f);
  EXPECT_FLOAT_EQ(loader->Cg_LoadingCanvasGroup->alpha, 0.0f);
  EXPECT_FALSE(loader->Cg_LoadingCanvasGroup->blocksRaycasts);
  h.Step(5);
  EXPECT_FLOAT_EQ(loader->F_AlphaScreen, 0.0f);
}

TEST_F(FlowTest, AFailingPreparationIsLoggedAndTheSceneStillOpens) {
  Register();
  h.world().sceneRegistry().SetPreparer("Next", [](std::atomic<float>&) {
    throw std::runtime_error("out of memory");
  });
  h.world().OpenScene("Start");
  loader->StartCoroutine(loader->LoadLevelAsynchronously("Next"));
  // The worker thread runs in its own time: frames of a real length give it some.
  EXPECT_TRUE(h.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Active(h.world()) == "Next";
      },
      500));
  EXPECT_TRUE(h.log().Contains("Scene prepare 'Next': out of memory"));
}

TEST_F(FlowTest, ALoadThatReplacesOneStillPreparingNeitherWaitsForItNorIsUndone) {
  Open("Start");
  const auto slow = h.world().LoadSceneAsync("Slow");
  h.Step(3);
  ASSERT_TRUE(h.world().LoadScene("Next"));
  h.Step();  // the slow preparer is still waiting for its 2.5 s: the switch does not
  EXPECT_EQ(Active(h.world()), "Next");
  played->store(1e9f);  // let the abandoned work end
  h.StepUntil(
      [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
      },
      20);
  EXPECT_EQ(Active(h.world()), "Next");
  EXPECT_FALSE(slow->isDone);
}

// ---- The character selection ----------------------------------------------------------------------

TEST_F(FlowTest, TwoQuickPicksLoadOnlyTheFirstWithOneSelectionSound) {
  Open("Start");
  h.Step();
  SoundManager& sound = *SoundManager::instance;
  EXPECT_TRUE(sound.HomeMusicEmitter->IsPlaying());
  select->LoadCharacter("bramko");
  EXPECT_TRUE(select->SceneLoading);
  EXPECT_FALSE(sound.HomeMusicEmitter->IsPlaying());
  EXPECT_TRUE(sound.HomeSelectionEmitter->IsPlaying());
  sound.HomeSelectionEmitter->Stop();
  h.Step();
  select->LoadCharacter("mivi");
  EXPECT_FALSE(sound.HomeSelectionEmitter->IsPlaying());
  EXPECT_TRUE(h.StepUntil([&] { return Active(h.world()) != "Start"; }, 30));
  EXPECT_EQ(Active(h.world()), "Next");
}

TEST_F(FlowTest, IdsThatAreNotExactlyACharactersDoNothing) {
  Open("Start");
  h.Step();
  for (const char* id : {"Bramko", "BRAMKO", "bramko ", "", "nobody", "gorvent"}) {
    SCOPED_TRACE(id);
    select->LoadCharacter(id);
    EXPECT_FALSE(select->SceneLoading);
    EXPECT_TRUE(SoundManager::instance->HomeMusicEmitter->IsPlaying());
  }
  // The id whose scene is missing says so; the others are quiet.
  EXPECT_EQ(h.log().Count("has no workshop scene"), 1);
  h.Step(20);
  EXPECT_EQ(Active(h.world()), "Start");
}

}  // namespace
}  // namespace grimzel
