// Label render: the desktop window's input mapping (mouse as touch 0, the two-finger emulation,
// real touches, keys, text) and the window platform itself on SDL's offscreen video driver.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_window_platform.h"
#include "engine/core/world.h"
#include "engine/camera/camera.h"
#include "tests/render/sdl/sdl_events.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::sdl::Button;
using test::sdl::Finger;
using test::sdl::KeyEvent;
using test::sdl::Motion;

// A 400 × 300 point window drawn at twice the pixels (a high-DPI screen).
class MouseMapping : public ::testing::Test {
 protected:
  void SetUp() override { mapper.SetWindowSize(400, 300, 800, 600); }

  // The frame's events: everything handled, then the gathered moves.
  std::vector<InputEvent> Frame(std::initializer_list<SDL_Event> events) { return test::sdl::Frame(mapper, events); }
  static std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
      if (e.type != InputEvent::Type::Touch) continue;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d %s %.1f %.1f", e.fingerId, TouchPhaseName(e.phase), e.position.x,
                    e.position.y);
      out.push_back(buf);
    }
    return out;
  }
  using V = std::vector<std::string>;

  SdlInputMapper mapper;
};

TEST_F(MouseMapping, LeftButtonIsTouchZeroInPixelsWithTheOriginAtTheBottomLeft) {
  // Point (10, 20) from the top-left, doubled for the pixels, flipped: its pixels' middle.
  EXPECT_EQ(Describe(Frame({Button(SDL_MOUSEBUTTONDOWN, 10, 20)})), V{"0 began 21.0 559.0"});
  // Several moves in a frame arrive as one, at the last position.
  EXPECT_EQ(Describe(Frame({Motion(30, 40), Motion(50, 60)})), V{"0 moved 101.0 479.0"});
  EXPECT_EQ(Describe(Frame({})), V{});
  EXPECT_EQ(Describe(Frame({Button(SDL_MOUSEBUTTONUP, 50, 60)})), V{"0 ended 101.0 479.0"});
  // Moving without the button, other buttons, and SDL's mouse copies of real touches are no touch.
  EXPECT_EQ(Describe(Frame({Motion(70, 80), Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
                            Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)})),
            V{});
}

TEST_F(MouseMapping, CtrlDragMirrorsASecondFingerAboutTheCentreAndShiftDragMovesItInParallel) {
  // Centre (400, 300) in pixels. Ctrl held before the press: both fingers begin together.
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_LCTRL)});
  EXPECT_EQ(Describe(Frame({Button(SDL_MOUSEBUTTONDOWN, 100, 100)})), (V{"0 began 201.0 399.0", "1 began 599.0 201.0"}));
  EXPECT_EQ(Describe(Frame({Motion(120, 100)})), (V{"0 moved 241.0 399.0", "1 moved 559.0 201.0"}));
  // Letting go of Ctrl lifts the second finger; the first goes on.
  EXPECT_EQ(Describe(Frame({KeyEvent(SDL_KEYUP, SDLK_LCTRL)})), V{"1 ended 559.0 201.0"});
  EXPECT_EQ(Describe(Frame({Button(SDL_MOUSEBUTTONUP, 120, 100)})), V{"0 ended 241.0 399.0"});

  // Shift pressed during a drag: the second finger starts at the mirrored point, then keeps its
  // offset.
  Frame({Button(SDL_MOUSEBUTTONDOWN, 100, 100)});
  EXPECT_EQ(Describe(Frame({KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT)})), V{"1 began 599.0 201.0"});
  EXPECT_EQ(Describe(Frame({Motion(110, 90)})), (V{"0 moved 221.0 419.0", "1 moved 619.0 221.0"}));
  EXPECT_EQ(Describe(Frame({Button(SDL_MOUSEBUTTONUP, 110, 90)})), (V{"1 ended 619.0 221.0", "0 ended 221.0 419.0"}));
  EXPECT_FALSE(mapper.SecondFingerDown());
}

TEST_F(MouseMapping, RealTouchesPassThroughWithTheLowestFreeIds) {
  EXPECT_EQ(Describe(Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f)})), V{"0 began 200.0 300.0"});
  EXPECT_EQ(Describe(Frame({Finger(SDL_FINGERDOWN, 91, 0.75f, 0.25f)})), V{"1 began 600.0 450.0"});
  EXPECT_EQ(Describe(Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.5f)})), V{"0 ended 200.0 300.0"});
  // Id 0 is free again; 1 is still down.
  EXPECT_EQ(Describe(Frame({Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 91, 0.5f, 0.0f)})),
            (V{"0 began 400.0 300.0", "1 moved 400.0 600.0"}));
}

TEST_F(MouseMapping, KeysAndTextBecomeKeyAndTextEvents) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA7");
  const auto events = Frame({KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYDOWN, SDLK_a, /*repeat=*/true),
                             KeyEvent(SDL_KEYUP, SDLK_RETURN), KeyEvent(SDL_KEYDOWN, SDLK_F13), text});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(events[0].key, Key::A);
  EXPECT_EQ(events[1].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(events[1].key, Key::Return);
  EXPECT_EQ(events[2].type, InputEvent::Type::Text);
  EXPECT_EQ(events[2].text, "\xC3\xA7");
  const std::pair<SDL_Keycode, Key> table[] = {{SDLK_z, Key::Z},         {SDLK_7, Key::Alpha7},
                                               {SDLK_F12, Key::F12},     {SDLK_ESCAPE, Key::Escape},
                                               {SDLK_LEFT, Key::LeftArrow}, {SDLK_RCTRL, Key::RightControl}};
  for (auto [sdl, key] : table) EXPECT_EQ(SdlInputMapper::KeyFromSdl(sdl), key) << KeyName(key);
}

// The window platform on SDL's offscreen video driver: a real window and GL ES context, no display.
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    if (!SdlWindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "SDL's offscreen video driver is missing: " << why;
    ASSERT_TRUE(platform.Open(h.world(), 90, 160));
  }
  void TearDown() override { platform.Close(); }

  test::Harness h{1.0f / 60.0f, 90, 160};
  SdlWindowPlatform platform{SdlWindowDef{.keep_last_frame = true}};
};

TEST_F(SdlWindow, DrawsTheWorldReportsPauseAndQuitAndKeepsTheLastFrame) {
  h.world().SetInputSource(&platform);
  EXPECT_EQ(h.world().input().screenWidth(), 90);
  h.Build([](Scene& s) {
    GameObject& g = s.CreateObject("Camera");
    g.AddComponent<Camera>(CameraDef{.backgroundColor = Color::Bytes(30, 200, 90)});
  });
  h.Step();
  platform.Present(h.world());
  const std::optional<Image> frame = platform.ReadFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Width(), 90);
  EXPECT_EQ(frame->GetPixel(45, 80), Color::Bytes(30, 200, 90));

  // Focus loss pauses the app once; getting it back resumes it.
  struct PauseCounter : System {
    int pauses = 0, resumes = 0;
    uint32_t Phases() const override {
      return static_cast<uint32_t>(FramePhase::Pause) | static_cast<uint32_t>(FramePhase::Resume);
    }
    void Run(FramePhase p, World&) override { (p == FramePhase::Pause ? pauses : resumes)++; }
  };
  auto& counter = static_cast<PauseCounter&>(h.world().AddSystem(std::make_unique<PauseCounter>()));
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  platform.HandleEvent(e, out);
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  platform.HandleEvent(e, out);
  EXPECT_EQ(counter.pauses, 1);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  platform.HandleEvent(e, out);
  EXPECT_EQ(counter.resumes, 0) << "still minimised";
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  platform.HandleEvent(e, out);
  EXPECT_EQ(counter.resumes, 1);

  // Input pushed into SDL's queue arrives through Poll in the next frame.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 45;
  down.button.y = 20;
  SDL_PushEvent(&down);
  h.Step();
  ASSERT_EQ(h.world().input().touchCount(), 1);
  EXPECT_EQ(h.world().input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(h.world().input().GetTouch(0).position, Vec2(45.5f, 139.5f));

  EXPECT_FALSE(platform.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  h.Step();
  EXPECT_TRUE(platform.QuitRequested());
}

}  // namespace
}  // namespace gz
