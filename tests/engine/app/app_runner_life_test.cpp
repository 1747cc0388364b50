// The app runner around a pause and a stop: a paused platform is not stepped or drawn, the first
// frame back does not count the paused time, and SIGINT or SIGTERM ends the run as a quit does.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "tests/support/temp_data_folder.h"

namespace gz {
namespace {

// A window on a simulated clock: it goes into the background after `pause_after` frames and
// comes back after `paused_waits` waits, each a second of wall clock.
class BackgroundedPlatform : public Platform {
 public:
  bool Open(World& world, int, int) override {
    world_ = &world;
    return true;
  }
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  void Present(World&) override {
    ++presented;
    if (presented == pause_after) SetPaused(true);
    if (presented == raise_after) std::raise(raise_signal);
    now += 1.0 / 60.0;
  }
  // A close long after any signal: a run that misses its signal ends here instead of hanging.
  bool QuitRequested() const override { return presented >= 100 || waits >= 100; }
  bool Paused() const override { return paused_; }
  void WaitForEvents(float) override {
    ++waits;
    now += 1.0;
    if (waits == raise_in_wait) std::raise(raise_signal);
    if (waits == paused_waits) SetPaused(false);
  }
  std::optional<Image> ReadFrame() override { return std::nullopt; }
  float FrameSeconds() override {
    const double dt = now - last_;
    last_ = now;
    return static_cast<float>(dt);
  }
  const char* Name() const override { return "backgrounded"; }

  int pause_after = -1, paused_waits = 0;
  int raise_signal = 0, raise_after = -1, raise_in_wait = -1;
  int presented = 0, waits = 0;
  double now = 0.0;

 private:
  void SetPaused(bool paused) {
    paused_ = paused;
    world_->NotifyPause(paused);
  }
  World* world_ = nullptr;
  bool paused_ = false;
  double last_ = 0.0;
};

// The frames, and the pause and resume the world was told of, in order; each frame's elapsed time.
std::vector<std::string> g_life;
std::vector<float> g_frame_seconds;
struct LifeRecorder : Component {
  GZ_COMPONENT(LifeRecorder)
  void Update() override {
    g_life.push_back("frame");
    g_frame_seconds.push_back(time().deltaTime);
  }
};
struct PauseRecorder : System {
  uint32_t Phases() const override {
    return static_cast<uint32_t>(FramePhase::Pause) | static_cast<uint32_t>(FramePhase::Resume) |
           static_cast<uint32_t>(FramePhase::Quit);
  }
  void Run(FramePhase phase, World&) override {
    g_life.push_back(phase == FramePhase::Pause    ? "pause"
                     : phase == FramePhase::Resume ? "resume"
                                                   : "quit");
  }
};

class AppRunnerLife : public ::testing::Test {
 protected:
  void SetUp() override {
    g_life.clear();
    g_frame_seconds.clear();
    setup.before_first_scene = [](World& w) {
      w.AddSystem(std::make_unique<PauseRecorder>());
      w.sceneRegistry().Register(
          "Play", [](Scene& s) { s.CreateObject("Life").AddComponent<LifeRecorder>(); });
    };
  }
  grimzel::test::TempDataFolder data{"grimzel-app-life"};
  AppSetup setup;
  BackgroundedPlatform platform;
};

TEST_F(AppRunnerLife, APausedAppIsNotSteppedAndTheFrameBackCountsNoneOfThePause) {
  platform.pause_after = 2;
  platform.paused_waits = 5;
  AppOptions o;
  o.frames = 4;
  EXPECT_EQ(RunApp(o, platform, setup), 0);
  EXPECT_EQ(platform.presented, 4);
  EXPECT_EQ(platform.waits, 5);
  EXPECT_EQ(g_life, (std::vector<std::string>{"frame", "frame", "pause", "resume", "frame", "frame",
                                              "quit"}));
  // Five seconds away, yet the frame back counts no more than a frame: not the pause, not the
  // tenth of a second a stall is capped at.
  ASSERT_EQ(g_frame_seconds.size(), 4u);
  EXPECT_NEAR(g_frame_seconds[1], 1.0f / 60.0f, 1e-5f);
  EXPECT_LE(g_frame_seconds[2], 1.0f / 60.0f + 1e-5f);
}

struct StopCase {
  const char* name;
  int signal;
  int raise_after;    // frames
  int raise_in_wait;  // while paused
};

class AppRunnerStop : public AppRunnerLife, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AppRunnerStop, EndsTheRunAtTheEndOfTheFrameAndWritesTheDump) {
  const StopCase& c = GetParam();
  platform.raise_signal = c.signal;
  platform.raise_after = c.raise_after;
  platform.raise_in_wait = c.raise_in_wait;
  platform.pause_after = c.raise_in_wait > 0 ? 1 : -1;
  platform.paused_waits = 1000;  // never back
  AppOptions o;                  // no --frames: only the signal ends this run
  o.dump_scene = data.path() + "/dump.json";
  LogCapture log;
  EXPECT_EQ(RunApp(o, platform, setup), 0);
  EXPECT_EQ(platform.presented, c.raise_after > 0 ? c.raise_after : 1);
  EXPECT_EQ(g_life.back(), "quit");
  std::ifstream dump(o.dump_scene);
  const std::string json((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(json.find("\"path\":\"Life\""), std::string::npos) << json.substr(0, 200);
  // The handlers are the run's alone: afterwards the signal's default is back.
  struct sigaction now {};
  sigaction(c.signal, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, AppRunnerStop,
                         ::testing::Values(StopCase{"SigtermInAFrame", SIGTERM, 3, -1},
                                           StopCase{"SigintInAFrame", SIGINT, 3, -1},
                                           StopCase{"SigtermWhilePaused", SIGTERM, -1, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace gz
