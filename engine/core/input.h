#pragma once
// Input of one frame: touches with phases, the primary pointer, keys and typed text.
//
// Primary pointer, frame by frame (fingers A and B):
//
//   frame | event                 | PointerDown | PointerHeld | PointerUp | touchCount
//   ------+-----------------------+-------------+-------------+-----------+-----------
//     1   | A begins              |    yes      |    yes      |           |     1
//     2   | A moves               |             |    yes      |           |     1
//     3   | B begins              |             |    yes      |           |     2
//     4   | A ends                |             |    yes      |           |     2 (A ended)
//     5   | B ends                |             |             |   yes     |     1 (B ended)
//     6   | (none)                |             |             |           |     0
//
// A touch that ends is still counted, with its ended phase, in the frame in which it ends.
// The pointer's position follows the first touch that is down.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace gz {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
const char* TouchPhaseName(TouchPhase phase);
bool ParseTouchPhase(std::string_view text, TouchPhase& out);

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, origin bottom-left
  Vec2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, Comma, Period, Minus, Equals, Slash,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);  // Key::None when unknown

// One raw event as a backend or a script delivers it.
struct InputEvent {
  enum class Type { Touch, KeyDown, KeyUp, Text } type = Type::Touch;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Key key = Key::None;
  std::string text;
};

// Where a frame's events come from: a backend, a script, a test.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events of frame `frame` to `out`.
  virtual void Poll(int64_t frame, std::vector<InputEvent>& out) = 0;
};

class Input {
 public:
  // ---- Touches -------------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int finger_id) const;

  // ---- Primary pointer (follows the first touch) ----------------------------------------
  bool PointerDown() const { return pointer_down_; }  // pressed in this frame
  bool PointerHeld() const { return pointer_held_; }  // any touch down (not in the release frame)
  bool PointerUp() const { return pointer_up_; }      // the last touch ended in this frame
  Vec2 PointerPosition() const { return pointer_position_; }

  // ---- Keys and text -------------------------------------------------------------------
  bool KeyHeld(Key k) const { return held_[Index(k)]; }
  bool KeyDown(Key k) const { return down_[Index(k)]; }
  bool KeyUp(Key k) const { return up_[Index(k)]; }
  bool AnyKeyHeld() const;
  const std::string& TextTyped() const { return text_; }  // UTF-8 typed in this frame

  // ---- Screen --------------------------------------------------------------------------
  int screenWidth() const { return screen_width_; }
  int screenHeight() const { return screen_height_; }
  void SetScreenSize(int width, int height) {
    screen_width_ = width;
    screen_height_ = height;
  }

  // Phase 1 of the frame: turns the frame's raw events into this frame's state.
  void BeginFrame(const std::vector<InputEvent>& events);
  // The events applied in the last BeginFrame (for recording).
  const std::vector<InputEvent>& lastEvents() const { return last_events_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  // True when the event put a new finger down.
  bool ApplyTouch(const InputEvent& e);

  std::vector<Touch> touches_;
  std::vector<InputEvent> last_events_;
  bool held_[static_cast<size_t>(Key::Count)] = {};
  bool down_[static_cast<size_t>(Key::Count)] = {};
  bool up_[static_cast<size_t>(Key::Count)] = {};
  std::string text_;
  bool warned_non_finite_ = false;  // the dropped-touch warning has been given
  bool pointer_down_ = false, pointer_held_ = false, pointer_up_ = false;
  Vec2 pointer_position_;
  int screen_width_ = 720, screen_height_ = 1280;
};

// A source that tests fill by hand: events queued now are delivered in the next frame.
class QueuedInput : public InputSource {
 public:
  void Push(InputEvent e) { queued_.push_back(std::move(e)); }
  void Touch(int finger, TouchPhase phase, Vec2 position);
  void KeyDown(Key k);
  void KeyUp(Key k);
  void Type(std::string text);
  void Poll(int64_t frame, std::vector<InputEvent>& out) override;

 private:
  std::vector<InputEvent> queued_;
};

}  // namespace gz
