#pragma once
// SDL's events turned into the engine's input (touches, keys, text), so the game plays with a
// mouse as it does on a phone:
//
//   left mouse button          touch 0 (began, moved, ended)
//   Ctrl + drag                a second finger (touch 1) mirrored about the window's centre:
//                              pinch and twist
//   Shift + drag               a second finger that starts at the mirrored point and then moves
//                              in parallel with the first: a two-finger drag
//   wheel, second finger down  spreads (away from you) or closes the pair: the second finger
//                              moves along the line from the first, kSpreadPerNotch a notch
//   Alt + wheel, the same      turns the second finger about the first, kTurnPerNotch a notch
//   a real touch screen        passed through, fingers numbered from the lowest free id
//   keys                       gz::Key down and up (repeats dropped); typed text as text events
//
// Two fingers that only mirror or only travel together cannot make every gesture: a hand's
// fingers also drift apart while they travel (the mouth's zigzag: drag with Shift, then roll the
// wheel a notch) or turn about each other with a constant gap (a twist). The wheel adds that
// drift to either mode; without it Ctrl and Shift drags are exactly as above. A new second
// finger starts without drift.
//
// Pressing or releasing Ctrl or Shift during a drag adds or lifts the second finger. Moves are
// gathered per finger and sent once a frame (Flush), at their last position. Screen positions
// are drawable pixels with the origin at the bottom-left: SDL's window points are scaled by the
// high-DPI factor and their y axis is flipped. A touch-screen point that is not a finite number
// (a broken driver) is dropped.

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/core/input.h"
#include "engine/math/vec.h"

namespace gz {

class SdlInputMapper {
 public:
  // ---- Window ------------------------------------------------------------------------------
  // The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
  void SetWindowSize(int window_width, int window_height, int drawable_width, int drawable_height);
  // A point of the window (SDL's points, origin top-left) in screen pixels (origin bottom-left).
  Vec2 ToScreen(float x, float y) const;

  // ---- Events ------------------------------------------------------------------------------
  // Turns one SDL event into engine events appended to `out`; false when it is not input.
  bool Handle(const SDL_Event& e, std::vector<InputEvent>& out);
  // The frame's gathered moves, one per finger.
  void Flush(std::vector<InputEvent>& out);
  // Every finger down is cancelled and the modifiers count as up (the window lost the focus).
  void CancelAll(std::vector<InputEvent>& out);

  // ---- State (tests) -----------------------------------------------------------------------
  bool MouseDown() const { return mouse_down_; }
  bool SecondFingerDown() const { return second_ != Second::None; }

  // The engine key for an SDL key; Key::None for keys the game does not know.
  static Key KeyFromSdl(SDL_Keycode key);

  // Pixels the pair spreads by, and degrees the second finger turns by (anticlockwise on
  // screen), for one notch of the wheel away from the user.
  static constexpr float kSpreadPerNotch = 8.0f;
  static constexpr float kTurnPerNotch = 5.0f;

 private:
  enum class Second { None, Mirror, Parallel };
  static constexpr int kMouseFinger = 0, kSecondFinger = 1;

  void Emit(std::vector<InputEvent>& out, int finger, TouchPhase phase, Vec2 p);
  void QueueMove(int finger, Vec2 p) { moves_[finger] = p; }
  void FlushFinger(std::vector<InputEvent>& out, int finger);
  Vec2 Centre() const { return {drawable_w_ * 0.5f, drawable_h_ * 0.5f}; }
  // The second finger minus the first, before the wheel's spread and turn.
  Vec2 Gap() const;
  Vec2 SecondPosition() const;
  void StartSecond(std::vector<InputEvent>& out, Second mode);
  void StopSecond(std::vector<InputEvent>& out);
  int FreeFingerId() const;
  void OnModifiers(std::vector<InputEvent>& out);
  void OnWheel(const SDL_MouseWheelEvent& e);
  // A touch-screen point in screen pixels; false when SDL gave no finite number.
  bool FingerPoint(const SDL_TouchFingerEvent& e, Vec2& p) const;

  float window_w_ = 720, window_h_ = 1280, drawable_w_ = 720, drawable_h_ = 1280;
  bool ctrl_ = false, shift_ = false, alt_ = false;
  bool mouse_down_ = false;
  Vec2 mouse_;
  Second second_ = Second::None;
  Vec2 parallel_offset_;
  float spread_ = 0.0f;  // pixels the wheel added to the pair's gap
  float turn_ = 0.0f;    // degrees the wheel turned the second finger about the first
  std::map<SDL_FingerID, int> fingers_;   // real touches: SDL's id to ours
  std::map<SDL_FingerID, Vec2> finger_pos_;
  std::map<int, Vec2> moves_;             // gathered this frame
  std::map<int, Vec2> last_;              // last position sent, per finger down
};

}  // namespace gz
