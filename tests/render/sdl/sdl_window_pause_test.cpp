// Label render: the window platform in the background, on SDL's offscreen video driver. Hiding or
// minimising the window pauses the app; while paused the app runner sleeps in WaitForEvents, which
// must still see a restore and keep the input that came meanwhile for the next frame.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/sdl_window_platform.h"
#include "engine/core/world.h"
#include "tests/render/sdl/sdl_events.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

class BackgroundWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    if (!SdlWindowPlatform::DisplayAvailable(&why))
      GTEST_SKIP() << "SDL's offscreen video driver is missing: " << why;
    ASSERT_TRUE(platform.Open(h.world(), 90, 160));
    h.world().SetInputSource(&platform);
    h.world().AddSystem(std::make_unique<PauseLog>(life));
  }
  void TearDown() override { platform.Close(); }

  struct PauseLog : System {
    explicit PauseLog(std::string& log) : log(log) {}
    uint32_t Phases() const override {
      return static_cast<uint32_t>(FramePhase::Pause) | static_cast<uint32_t>(FramePhase::Resume);
    }
    void Run(FramePhase p, World&) override {
      log += p == FramePhase::Pause ? "pause " : "resume ";
    }
    std::string& log;
  };

  test::Harness h{1.0f / 60.0f, 90, 160};
  SdlWindowPlatform platform;
  std::string life;
};

// Each way out of sight pauses once, and only coming fully back resumes.
TEST_F(BackgroundWindow, HidingOrMinimisingPausesUntilTheWindowIsBack) {
  struct Case {
    const char* name;
    Uint8 away, back;
  };
  for (const Case c : {Case{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                       Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
    life.clear();
    std::vector<InputEvent> out;
    platform.HandleEvent(WindowEvent(c.away), out);
    EXPECT_TRUE(platform.Paused()) << c.name;
    platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    platform.HandleEvent(WindowEvent(c.back), out);
    EXPECT_TRUE(platform.Paused()) << c.name << ": back in sight, but without focus";
    platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), out);
    EXPECT_FALSE(platform.Paused()) << c.name;
    EXPECT_EQ(life, "pause resume ") << c.name;
  }
}

TEST_F(BackgroundWindow, WaitingSeesTheRestoreAndKeepsTheInputForTheNextFrame) {
  std::vector<InputEvent> out;
  platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), out);
  ASSERT_TRUE(platform.Paused());
  platform.WaitForEvents(0.01f);  // nothing comes: it returns, still paused
  EXPECT_TRUE(platform.Paused());

  SDL_Event restore = WindowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_PushEvent(&restore);
  SDL_Event down = test::sdl::Button(SDL_MOUSEBUTTONDOWN, 45, 20);
  SDL_PushEvent(&down);
  platform.WaitForEvents(1.0f);
  EXPECT_FALSE(platform.Paused());
  EXPECT_EQ(life, "pause resume ");
  h.Step();
  ASSERT_EQ(h.world().input().touchCount(), 1);
  EXPECT_EQ(h.world().input().GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace gz
