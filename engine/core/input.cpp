/*
 * Turns each frame's batch of input events into state that can be read for the whole frame:
 * touches, key edges, typed text and a single pointer. BeginFrame first clears what belonged to
 * the previous frame, then applies the events in order, and last derives the pointer from the
 * touches. ApplyTouch keeps one entry per finger. QueuedInput is a source fed by calls: its events
 * wait in a queue until Poll hands them over.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace gz {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// Accepts exactly the names TouchPhaseName gives, case included; out is left untouched on failure.
bool ParseTouchPhase(std::string_view text, TouchPhase& out) {
  static constexpr std::array<TouchPhase, 5> all = {TouchPhase::Began, TouchPhase::Moved,
                                                     TouchPhase::Stationary, TouchPhase::Ended,
                                                     TouchPhase::Cancelled};
  for (TouchPhase p : all)
    if (text == TouchPhaseName(p)) {
      out = p;
      return true;
    }
  return false;
}

namespace {
constexpr const char* kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape",
    "Backspace", "Tab", "Delete", "Comma", "Period", "Minus", "Equals", "Slash", "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "Home", "End", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12"};
// Catches a missing or extra name, but not a wrong order: the names are indexed by the value of
// Key.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

const char* KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : "None";
}

Key KeyFromName(std::string_view name) {
  // Starts after "None", since Key::None is also the answer for an unknown name.
  for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return Key::None;
}

// The pointer leads into touches_, so it must not be kept past the next BeginFrame, which erases
// and adds entries. A finger that ended this frame is still found.
const Touch* Input::FindTouch(int finger_id) const {
  for (const Touch& t : touches_)
    if (t.fingerId == finger_id) return &t;
  return nullptr;
}

bool Input::AnyKeyHeld() const {
  for (bool h : held_)
    if (h) return true;
  return false;
}

// Returns true only when a new touch entry was started; BeginFrame uses that to detect a press.
bool Input::ApplyTouch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (e.phase == TouchPhase::Began) {
    if (it != touches_.end() && it->phase != TouchPhase::Ended &&
        it->phase != TouchPhase::Cancelled) {
      // A finger that begins again without having ended: treat as a move.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // A touch that began this frame stays Began, so readers don't miss its start.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      return false;
    }
    // The finger ended earlier in this same batch; its old entry gives way to a fresh one at the
    // back of the list.
    if (it != touches_.end()) touches_.erase(it);
    touches_.push_back({e.fingerId, e.position, Vec2{}, TouchPhase::Began});
    return true;
  }
  if (it == touches_.end()) {
    // Moves or ends of an unknown finger (its start was lost): start it now, so nothing sticks.
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) return false;
    touches_.push_back({e.fingerId, e.position, Vec2{}, TouchPhase::Began});
    return true;
  }
  // Adds up over the frame: moves from x = 10 to 12 and then 15 leave a delta of 5.
  it->deltaPosition += e.position - it->position;
  it->position = e.position;
  if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
    // Began outlasts later moves in the frame. Otherwise a Stationary event counts as such only if
    // the finger has no net movement this frame.
    if (it->phase != TouchPhase::Began)
      it->phase = (it->deltaPosition == Vec2{}) && e.phase == TouchPhase::Stationary
                      ? TouchPhase::Stationary
                      : TouchPhase::Moved;
  } else {
    // Replaces even Began, so a tap within one frame shows up as Ended alone.
    it->phase = e.phase;
  }
  return false;
}

// Whether a finger was down is read before the old touches are cleared, because the pointer's
// press below depends on the previous frame's state.
void Input::BeginFrame(const std::vector<InputEvent>& events) {
  // Touches that ended last frame leave; the others stand still until an event moves them.
  const bool was_down = !touches_.empty() &&
                        std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
                          return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
                        });
  // Ended touches were kept for one full frame so that readers could see them end.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Cancelled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  text_.clear();
  // Keeps the batch as it came, including touches that are dropped below.
  last_events_.assign(events.begin(), events.end());

  // A finger may go down and up between two frames (a quick tap): it still presses.
  bool began = false;
  int dropped = 0;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::Touch:
        // Every source should refuse these already; one that slips through would turn each
        // position and drag derived from it into NaN for the rest of the session.
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
          ++dropped;
          break;
        }
        began |= ApplyTouch(e);
        break;
      case InputEvent::Type::KeyDown:
        // Only a change from released to held counts as a press, so key repeat adds none. Down and
        // up in one batch set both edges and leave the key not held.
        if (!held_[Index(e.key)]) down_[Index(e.key)] = true;
        held_[Index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (held_[Index(e.key)]) up_[Index(e.key)] = true;
        held_[Index(e.key)] = false;
        break;
      case InputEvent::Type::Text: text_ += e.text; break;
    }
  }
  // Said once: a broken touch driver would otherwise say it every frame.
  if (dropped > 0 && !warned_non_finite_) {
    warned_non_finite_ = true;
    Log::Warning("Input: " + std::to_string(dropped) +
                 " touch event(s) at a point that is not a finite number were dropped (and any "
                 "later ones will be); the input source that sent them is broken");
  }

  int down_now = 0;
  const Touch* first_down = nullptr;
  for (const Touch& t : touches_) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) {
      ++down_now;
      if (!first_down) first_down = &t;
    }
  }
  // Only the first finger presses: a second one landing while another was already down gives no
  // new press.
  pointer_down_ = !was_down && began;
  pointer_held_ = down_now > 0;
  // Ended touches from the last frame are gone by now, so a list with no finger down means the
  // last one lifted in this frame. A quick tap gives down and up together, with held false.
  pointer_up_ = (was_down || !touches_.empty()) && down_now == 0 && !touches_.empty();
  // Follows the earliest listed finger still down, else one that just ended. With no touches the
  // last position stays.
  if (first_down)
    pointer_position_ = first_down->position;
  else if (!touches_.empty())
    pointer_position_ = touches_.front().position;
}

// Nothing changes in Input yet: the event only takes effect once it is polled and passed to
// BeginFrame.
void QueuedInput::Touch(int finger, TouchPhase phase, Vec2 position) {
  InputEvent e;
  e.type = InputEvent::Type::Touch;
  e.fingerId = finger;
  e.phase = phase;
  e.position = position;
  queued_.push_back(e);
}

void QueuedInput::KeyDown(Key k) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = k;
  queued_.push_back(e);
}

void QueuedInput::KeyUp(Key k) {
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.key = k;
  queued_.push_back(e);
}

void QueuedInput::Type(std::string text) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::move(text);
  queued_.push_back(std::move(e));
}

// Appends, so events already in out from elsewhere are kept and come first. Clearing the queue
// delivers each event once.
void QueuedInput::Poll(int64_t, std::vector<InputEvent>& out) {
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace gz
