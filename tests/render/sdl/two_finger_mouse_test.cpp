// Label render: every two-finger gesture from a mouse. The wheel spreads or closes the emulated
// pair and Alt+wheel turns it, so besides Ctrl's mirror and Shift's parallel drag the fingers can
// drift as a hand's do; end to end, the mapped touches make both the smile and the zigzag on
// bramko's mouth.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/backend/sdl/sdl_input.h"
#include "game/rig/new_grimace_system.h"
#include "tests/content/bramko/bramko_fixture.h"
#include "tests/render/sdl/sdl_events.h"

namespace gz {
namespace {

using test::sdl::Button;
using test::sdl::Finger;
using test::sdl::Frame;
using test::sdl::KeyEvent;
using test::sdl::Motion;
using test::sdl::Wheel;

// The second finger's position in a frame's events; fails the test when it did not move.
Vec2 Second(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events)
    if (e.type == InputEvent::Type::Touch && e.fingerId == 1) return e.position;
  ADD_FAILURE() << "the second finger sent nothing";
  return {};
}

float Degrees(Vec2 v) { return std::atan2(v.y, v.x) / kDeg2Rad; }

// An 800 × 600 window at one pixel a point; its centre is (400, 300). The mouse is pressed at
// point (100, 100), pixel (100.5, 499.5), so Shift's second finger starts at (699.5, 100.5).
class WheelOnTheMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    mapper.SetWindowSize(800, 600, 800, 600);
    Frame(mapper, {Button(SDL_MOUSEBUTTONDOWN, 100, 100)});
  }
  Vec2 first{100.5f, 499.5f};
  Vec2 gap = Vec2{699.5f, 100.5f} - first;
  SdlInputMapper mapper;
};

TEST_F(WheelOnTheMouse, SpreadsAndClosesThePairAlongItsGap) {
  // No second finger: the wheel is nothing to the game.
  EXPECT_TRUE(Frame(mapper, {Wheel(3)}).empty());
  Frame(mapper, {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)});
  const struct {
    SDL_Event wheel;
    float spread;  // the gap's growth since the second finger began
  } steps[] = {
      {Wheel(1), 8},
      {Wheel(2), 24},
      {Wheel(-1), 16},
      {Wheel(0, 0.5f), 20},           // a touchpad's half notch
      {Wheel(1, 0.0f, true), 12},     // a flipped wheel turns the other way
      {Wheel(-1000), -gap.Length()},  // closing stops where the fingers touch
  };
  for (const auto& s : steps) {
    const std::vector<InputEvent> events = Frame(mapper, {s.wheel});
    const Vec2 p = Second(events);
    EXPECT_NEAR((p - first).Length(), gap.Length() + s.spread, 1e-2f) << s.spread;
    EXPECT_EQ(events.size(), 1u) << "the first finger stays put";
  }
  // Touching, then spread again: they part along the original line, not turned inside out.
  const Vec2 p = Second(Frame(mapper, {Wheel(1)}));
  EXPECT_NEAR((p - first).Length(), 8.0f, 1e-2f);
  EXPECT_NEAR(Degrees(p - first), Degrees(gap), 1e-2f);
}

TEST_F(WheelOnTheMouse, AltWheelTurnsTheSecondFingerAboutTheFirstAtAConstantGap) {
  Frame(mapper, {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyEvent(SDL_KEYDOWN, SDLK_LALT)});
  for (int notches = 1; notches <= 3; ++notches) {
    const Vec2 p = Second(Frame(mapper, {Wheel(1)}));
    EXPECT_NEAR((p - first).Length(), gap.Length(), 1e-2f);
    EXPECT_NEAR(Degrees(p - first) - Degrees(gap), 5.0f * static_cast<float>(notches), 1e-2f);
  }
  // The turn and spread are the pair's: a drag carries them along, and a new pair starts afresh.
  const std::vector<InputEvent> moved = Frame(mapper, {Motion(110, 100)});
  EXPECT_NEAR(Degrees(Second(moved) - Vec2{110.5f, 499.5f}) - Degrees(gap), 15.0f, 1e-2f);
  Frame(mapper, {KeyEvent(SDL_KEYUP, SDLK_LSHIFT), KeyEvent(SDL_KEYUP, SDLK_LALT)});
  const std::vector<InputEvent> again = Frame(mapper, {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)});
  EXPECT_EQ(Second(again), Vec2(110.5f, 499.5f) + (Vec2{800, 600} - Vec2{110.5f, 499.5f} * 2.0f));
}

// Alt+Tab takes the focus with Alt down; its key-up goes to the other window.
TEST_F(WheelOnTheMouse, AModifierHeldWhenTheFocusWentDoesNotStick) {
  Frame(mapper, {KeyEvent(SDL_KEYDOWN, SDLK_LALT)});
  std::vector<InputEvent> cancelled;
  mapper.CancelAll(cancelled);
  Frame(mapper, {Button(SDL_MOUSEBUTTONDOWN, 100, 100), KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)});
  const Vec2 p = Second(Frame(mapper, {Wheel(1)}));
  EXPECT_NEAR((p - first).Length(), gap.Length() + 8.0f, 1e-2f) << "spread, not turned";
}

TEST_F(WheelOnTheMouse, CtrlsMirroredFingerSpreadsToo) {
  Frame(mapper, {KeyEvent(SDL_KEYDOWN, SDLK_RCTRL)});
  const Vec2 p = Second(Frame(mapper, {Wheel(2)}));
  EXPECT_NEAR((p - first).Length(), gap.Length() + 16.0f, 1e-2f);
}

TEST(TouchScreen, APointThatIsNotANumberIsDropped) {
  SdlInputMapper mapper;
  mapper.SetWindowSize(800, 600, 800, 600);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Frame(mapper, {Finger(SDL_FINGERDOWN, 7, nan, 0.5f)}).empty());
  Frame(mapper, {Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f)});
  EXPECT_TRUE(
      Frame(mapper, {Finger(SDL_FINGERMOTION, 8, 0.5f, std::numeric_limits<float>::infinity())})
          .empty());
  const std::vector<InputEvent> up = Frame(mapper, {Finger(SDL_FINGERUP, 8, nan, nan)});
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].phase, TouchPhase::Ended);
  EXPECT_EQ(up[0].position, Vec2(200, 300));
}

}  // namespace
}  // namespace gz

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;
using gz::test::sdl::Button;
using gz::test::sdl::Frame;
using gz::test::sdl::KeyEvent;
using gz::test::sdl::Motion;
using gz::test::sdl::Wheel;

// Bramko's workshop played with a mouse: a window the size of the harness's screen, one pixel a
// point, and every frame's mapped events fed to the world.
class MouseOnBramko : public BramkoSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(opened_);
    mapper.SetWindowSize(720, 1280, 720, 1280);
    h.Step();
    mouth = Screen(Object("MouthCollider").transform().position());
  }
  // The window point whose pixel centre is nearest to a screen point.
  static std::pair<int, int> Point(Vec2 screen) {
    return {static_cast<int>(std::lround(screen.x - 0.5f)),
            static_cast<int>(std::lround(1280.0f - screen.y - 0.5f))};
  }
  void Play(std::initializer_list<SDL_Event> events) {
    for (const gz::InputEvent& e : Frame(mapper, events)) h.input().Push(e);
    h.Step();
  }
  void Press(Vec2 at) { Play({Button(SDL_MOUSEBUTTONDOWN, Point(at).first, Point(at).second)}); }
  void MoveTo(Vec2 at) { Play({Motion(Point(at).first, Point(at).second)}); }
  NewGrimaceSystem& gesture() { return Component<NewGrimaceSystem>("MouthSystem"); }
  gz::Animator& face() { return Component<gz::Animator>("Character"); }

  gz::SdlInputMapper mapper;
  Vec2 mouth;
};

// Ctrl's mirrored finger: pulling away from the centre spreads the pair at twice the travel.
TEST_F(MouseOnBramko, CtrlDragMakesTheSmile) {
  Press(mouth);
  ASSERT_NE(gesture().V3_StartPos, Vec3());
  Play({KeyEvent(SDL_KEYDOWN, SDLK_LCTRL)});
  for (int i = 1; i <= 4; ++i) MoveTo(mouth + Vec2{0, -15.0f * static_cast<float>(i)});
  EXPECT_EQ(gesture().I_MouthMode, 1);
  EXPECT_GT(std::fabs(face().GetFloat("smile_x")) + std::fabs(face().GetFloat("smile_y")), 0.2f);
  EXPECT_EQ(face().GetFloat("zigzag_y"), 0.0f);
}

// Shift's parallel finger alone keeps the gap, so nothing decides; a notch of the wheel after the
// pair has travelled makes the zigzag, which then follows the pair up.
TEST_F(MouseOnBramko, ShiftDragWithANotchOfTheWheelMakesTheZigzag) {
  Press(mouth);
  ASSERT_NE(gesture().V3_StartPos, Vec3());
  Play({KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)});
  for (int i = 1; i <= 4; ++i) MoveTo(mouth + Vec2{0, 20.0f * static_cast<float>(i)});
  EXPECT_EQ(gesture().I_MouthMode, -1);
  Play({Wheel(1)});
  EXPECT_EQ(gesture().I_MouthMode, 0);
  for (int i = 5; i <= 8; ++i) MoveTo(mouth + Vec2{0, 20.0f * static_cast<float>(i)});
  EXPECT_GT(face().GetFloat("zigzag_y"), 0.5f);
  EXPECT_EQ(face().GetFloat("smile_x"), 0.0f);
  EXPECT_EQ(face().GetFloat("smile_y"), 0.0f);
}

}  // namespace
}  // namespace grimzel::test
