/*
 * Turns SDL mouse, wheel, touch, key and text events into the engine's input events. Handle takes
 * one event at a time: finger downs and ups, keys and text go straight to the output, while moves
 * wait in moves_ until Flush or until their finger lifts. Touch events are built in Emit, which
 * also keeps last_, the record of which fingers are down and where they were last reported. The
 * second finger is never stored as a point; SecondPosition works it out from the mouse, the mode
 * and the wheel's drift. SetWindowSize must follow each resize, since positions are scaled by its
 * numbers.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace gz {

// ---- Window --------------------------------------------------------------------------------

void SdlInputMapper::SetWindowSize(int window_width, int window_height, int drawable_width, int drawable_height) {
  // At least 1, because ToScreen divides by the window size and a window can report zero.
  window_w_ = static_cast<float>(std::max(window_width, 1));
  window_h_ = static_cast<float>(std::max(window_height, 1));
  drawable_w_ = static_cast<float>(std::max(drawable_width, 1));
  drawable_h_ = static_cast<float>(std::max(drawable_height, 1));
}

Vec2 SdlInputMapper::ToScreen(float x, float y) const {
  // The middle of the point's pixels, so a click on the top-left pixel is (0.5, height - 0.5).
  const float sx = drawable_w_ / window_w_, sy = drawable_h_ / window_h_;
  // With a 720 × 1280 window and a 1440 × 2560 drawable the scale is 2, so point (0, 0) becomes
  // (1, 2559).
  return {(x + 0.5f) * sx, (window_h_ - y - 0.5f) * sy};
}

// ---- Fingers -------------------------------------------------------------------------------

void SdlInputMapper::Emit(std::vector<InputEvent>& out, int finger, TouchPhase phase, Vec2 p) {
  InputEvent e;
  e.type = InputEvent::Type::Touch;
  e.fingerId = finger;
  e.phase = phase;
  e.position = p;
  out.push_back(e);
  // An entry in last_ means the finger is down. Erasing it here frees the id for FreeFingerId and
  // makes FlushFinger drop a move that comes after the end.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) last_.erase(finger);
  else last_[finger] = p;
}

void SdlInputMapper::FlushFinger(std::vector<InputEvent>& out, int finger) {
  auto it = moves_.find(finger);
  if (it == moves_.end()) return;
  // Copied first, since erasing the entry invalidates the iterator.
  const Vec2 p = it->second;
  moves_.erase(it);
  auto last = last_.find(finger);
  // A move to the point already reported is swallowed, so a finger that wandered and came back
  // within a frame sends nothing.
  if (last != last_.end() && last->second != p) Emit(out, finger, TouchPhase::Moved, p);
}

// Ends because FlushFinger removes the entry whether or not it sends it. Lower finger ids go
// first, in the map's order.
void SdlInputMapper::Flush(std::vector<InputEvent>& out) {
  while (!moves_.empty()) FlushFinger(out, moves_.begin()->first);
}

Vec2 SdlInputMapper::Gap() const {
  // Mirror is worked out afresh from the mouse: with the centre at (360, 640) and the mouse at
  // (100, 200) the gap is (520, 880), which puts the second finger at (620, 1080). Parallel keeps
  // the gap frozen by StartSecond.
  return second_ == Second::Mirror ? Centre() * 2.0f - mouse_ - mouse_ : parallel_offset_;
}

Vec2 SdlInputMapper::SecondPosition() const {
  const Vec2 gap = Gap();
  // Without drift the gap is used as it is, with no rounding from the length and the rotation.
  if (spread_ == 0.0f && turn_ == 0.0f) return mouse_ + gap;
  // Fingers on one point have no direction to spread along: they part sideways.
  const float length = gap.Length();
  const Vec2 along = length > 0.0f ? gap / length : Vec2{1.0f, 0.0f};
  const float a = turn_ * kDeg2Rad;
  const Vec2 turned{along.x * std::cos(a) - along.y * std::sin(a),
                    along.x * std::sin(a) + along.y * std::cos(a)};
  // A gap of (100, 0) with a spread of 8 and a turn of 90 degrees gives an offset of (0, 108). The
  // limit is needed here as well as in OnWheel: a mirrored gap shrinks as the mouse nears the
  // centre, so a spread that was allowed earlier can exceed it.
  return mouse_ + turned * std::max(length + spread_, 0.0f);
}

void SdlInputMapper::StartSecond(std::vector<InputEvent>& out, Second mode) {
  if (!mouse_down_ || second_ != Second::None) return;
  second_ = mode;
  // Both kinds start at the mirrored point, so the two fingers are apart from the first frame.
  parallel_offset_ = Centre() * 2.0f - mouse_ - mouse_;
  spread_ = 0.0f;
  turn_ = 0.0f;
  // Comes last because SecondPosition reads the mode, the offset and the drift set above.
  Emit(out, kSecondFinger, TouchPhase::Began, SecondPosition());
}

void SdlInputMapper::StopSecond(std::vector<InputEvent>& out) {
  if (second_ == Second::None) return;
  // The waiting move must go out before the end, as it would be dropped afterwards. The mode is
  // cleared last, since SecondPosition still needs it.
  FlushFinger(out, kSecondFinger);
  Emit(out, kSecondFinger, TouchPhase::Ended, SecondPosition());
  second_ = Second::None;
}

// The lowest id not in use: with the mouse and its second finger down, a real touch gets 2.
int SdlInputMapper::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool used = last_.contains(id) || (mouse_down_ && id == kMouseFinger) ||
                      (second_ != Second::None && id == kSecondFinger);
    if (!used) return id;
  }
}

// Called after a mouse press and after each key event, so a modifier held before the press counts
// too. Ctrl wins when both are held. A mode ends only when its own key is up, and one call either
// starts or stops a finger, never both.
void SdlInputMapper::OnModifiers(std::vector<InputEvent>& out) {
  if (!mouse_down_) return;
  if (second_ == Second::None) {
    if (ctrl_) StartSecond(out, Second::Mirror);
    else if (shift_) StartSecond(out, Second::Parallel);
  } else if ((second_ == Second::Mirror && !ctrl_) || (second_ == Second::Parallel && !shift_)) {
    StopSecond(out);
  }
}

void SdlInputMapper::OnWheel(const SDL_MouseWheelEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID || second_ == Second::None) return;
  float notches = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
  // SDL reports a flipped wheel with the opposite sign; undoing it keeps a positive notch pointing
  // away from the user.
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (!std::isfinite(notches) || notches == 0.0f) return;
  if (alt_) {
    // The remainder keeps the angle within one turn either way: the 72nd notch of 5 degrees brings
    // it back to 0.
    turn_ = std::fmod(turn_ + notches * kTurnPerNotch, 360.0f);
  } else {
    // Closing stops where the fingers touch: the gap never turns inside out.
    spread_ = std::max(spread_ + notches * kSpreadPerNotch, -Gap().Length());
  }
  // Queued rather than sent, so several notches in one frame make a single move.
  QueueMove(kSecondFinger, SecondPosition());
}

// SDL gives touch points as fractions of the window with y downwards: (0.25, 0.25) on 720 × 1280
// pixels is (180, 960). On failure p is left as it was, which the finger-up case relies on.
bool SdlInputMapper::FingerPoint(const SDL_TouchFingerEvent& e, Vec2& p) const {
  if (!std::isfinite(e.x) || !std::isfinite(e.y)) return false;
  p = {e.x * drawable_w_, (1.0f - e.y) * drawable_h_};
  return true;
}

void SdlInputMapper::CancelAll(std::vector<InputEvent>& out) {
  // Dropped, not sent: each finger is cancelled at the last position the game was told.
  moves_.clear();
  // The ids are copied because Emit erases from last_, which would break a loop running over it.
  std::vector<int> down;
  for (const auto& [id, p] : last_) down.push_back(id);
  for (int id : down) Emit(out, id, TouchPhase::Cancelled, last_[id]);
  mouse_down_ = false;
  second_ = Second::None;
  // Their key-ups go to the window that took the focus (Alt+Tab): held here, they would stick.
  ctrl_ = shift_ = alt_ = false;
  // Fingers still on the glass are forgotten, so their later motions and lifts are ignored until
  // they touch down again.
  fingers_.clear();
  finger_pos_.clear();
}

// ---- Events --------------------------------------------------------------------------------

bool SdlInputMapper::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches reach us as fingers too; SDL's mouse copies of them would be a second, false touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouse_down_) return true;
      mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_down_ = true;
      // The first finger begins before OnModifiers can add the second.
      Emit(out, kMouseFinger, TouchPhase::Began, mouse_);
      OnModifiers(out);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return true;
      mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      QueueMove(kMouseFinger, mouse_);
      if (second_ != Second::None) QueueMove(kSecondFinger, SecondPosition());
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) return true;
      mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // The release point may differ from the last motion, so it is queued as a move and reported
      // before the end. The second finger lifts first, then the mouse's finger.
      QueueMove(kMouseFinger, mouse_);
      if (second_ != Second::None) QueueMove(kSecondFinger, SecondPosition());
      StopSecond(out);
      FlushFinger(out, kMouseFinger);
      Emit(out, kMouseFinger, TouchPhase::Ended, mouse_);
      mouse_down_ = false;
      return true;

    case SDL_MOUSEWHEEL:
      OnWheel(e.wheel);
      return true;

    case SDL_FINGERDOWN: {
      Vec2 p;
      if (!FingerPoint(e.tfinger, p)) return true;
      const int id = FreeFingerId();
      fingers_[e.tfinger.fingerId] = id;
      finger_pos_[e.tfinger.fingerId] = p;
      Emit(out, id, TouchPhase::Began, p);
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      Vec2 p;
      if (it == fingers_.end() || !FingerPoint(e.tfinger, p)) return true;
      finger_pos_[e.tfinger.fingerId] = p;
      QueueMove(it->second, p);
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) return true;
      const int id = it->second;
      // A lift at no number ends where the finger was last seen.
      Vec2 p = finger_pos_[e.tfinger.fingerId];
      // The result is ignored on purpose: p already holds the fallback.
      FingerPoint(e.tfinger, p);
      QueueMove(id, p);
      FlushFinger(out, id);
      Emit(out, id, TouchPhase::Ended, p);
      fingers_.erase(it);
      finger_pos_.erase(e.tfinger.fingerId);
      return true;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_LCTRL || k == SDLK_RCTRL) ctrl_ = down;
      if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) shift_ = down;
      if (k == SDLK_LALT || k == SDLK_RALT) alt_ = down;
      // Runs before the repeat and unknown-key checks, so the second finger's touch events come
      // ahead of the modifier's own key event.
      OnModifiers(out);
      if (e.key.repeat) return true;
      const Key key = KeyFromSdl(k);
      if (key == Key::None) return true;
      InputEvent ev;
      ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.key = key;
      out.push_back(ev);
      return true;
    }
    case SDL_TEXTINPUT: {
      InputEvent ev;
      ev.type = InputEvent::Type::Text;
      ev.text = e.text.text;
      out.push_back(ev);
      return true;
    }
    default: return false;
  }
}

Key SdlInputMapper::KeyFromSdl(SDL_Keycode k) {
  // The offsets here and in the next two lines need the engine's letters, digits and function keys
  // to be consecutive and in SDL's order: SDLK_c is Key::A plus 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // Android's back button
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    // Handle sends no key event for None.
    default: return Key::None;
  }
}

}  // namespace gz
