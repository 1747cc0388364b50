/*
 * Turns one seeded random generator into touch events, a frame at a time. When nothing is queued
 * and the pause after the last gesture is over, Poll has Plan choose a gesture and queue its whole
 * course ahead, keyed by frame; Poll then hands over the events that have come due. Because all
 * draws share rng_, adding, dropping or moving one changes what the same seed produces from there
 * on. TouchTargets is the usual source of starting points, read anew whenever a gesture asks for
 * one.
 */
#include "engine/inspect/monkey_input.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/inspect/ui_dumpers.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gz {

// Gives at most one point per object. A control that is not interactable still counts if the same
// object has a graphic with raycastTarget set.
std::vector<Vec2> TouchTargets(World& world) {
  std::vector<Vec2> points;
  Camera* cam = Camera::main(world);
  world.VisitObjects(false, [&](GameObject& g) {
    const Selectable* control = g.GetComponent<Selectable>();
    const Graphic* graphic = g.GetComponent<Graphic>();
    if ((control && control->interactable()) || (graphic && graphic->raycastTarget)) {
      // Depth 0 has to pass, because UiScreenPoint reports 0 for a canvas without a camera. The
      // collider test below is strict, since it always goes through a camera.
      if (const std::optional<Vec3> ui = detail::UiScreenPoint(g); ui && ui->z >= 0.0f) points.push_back(ui->xy());
      // Leaves even when no point was added, so a UI element behind its canvas's camera is not
      // tried again as a collider.
      return true;
    }
    const Collider* collider = g.GetComponent<Collider>();
    if (collider && collider->enabled() && cam) {
      const Vec3 s = cam->WorldToScreenPoint(g.transform().position());
      if (s.z > 0.0f) points.push_back(s.xy());
    }
    return true;
  });
  return points;
}

// An empty finder is allowed: StartPoint tests it before the call and falls back to random points.
MonkeyInput::MonkeyInput(MonkeyDef def, TargetFinder targets)
    : def_(def), targets_(std::move(targets)), rng_(def.seed) {}

// Appends to `out` without clearing it. Frame numbers are expected to rise from call to call.
void MonkeyInput::Poll(int64_t frame, std::vector<InputEvent>& out) {
  // The time test alone is not enough: an extra burst can leave lifts queued beyond next_gesture_,
  // and the next gesture waits for those too.
  if (planned_.empty() && frame >= next_gesture_) Plan(frame);
  // A burst of touches in one frame may start while another gesture still runs.
  if (Chance(0.002f)) {
    // Finger ids from 10 up keep these touches apart from a running gesture, whose ids go no
    // higher than 9 (a Burst of ten).
    const int n = Between(2, 10);
    for (int i = 0; i < n; ++i) {
      const Vec2 p = AnyPoint();
      Add(frame, 10 + i, TouchPhase::Began, p);
      Add(frame + Between(1, 5), 10 + i, TouchPhase::Ended, p);
    }
  }
  // The first event later than `frame`, so events of frames that were skipped are delivered now as
  // well. Events of one frame come out in the order they were added, because a multimap keeps
  // insertion order for equal keys.
  auto end = planned_.upper_bound(frame);
  for (auto it = planned_.begin(); it != end; ++it, ++events_) out.push_back(it->second);
  planned_.erase(planned_.begin(), end);
}

// Each limit is the running sum of the weights, so a gesture's share is the gap to the limit
// before it: Drag has 56 - 26 = 30, and a roll of 56 is already a LongPress. The last 6 rolls (94
// to 99) are Invalid, or go to Tap when invalid sequences are off, which then has 32.
MonkeyInput::Gesture MonkeyInput::PickGesture() {
  // Weights out of 100, most of them what a child does most: taps and drags.
  const int roll = Between(0, 99);
  if (roll < 26) return Gesture::Tap;
  if (roll < 56) return Gesture::Drag;
  if (roll < 63) return Gesture::LongPress;
  if (roll < 71) return Gesture::Pinch;
  if (roll < 78) return Gesture::Twist;
  if (roll < 84) return Gesture::ManyFingers;
  if (roll < 88) return Gesture::Burst;
  if (roll < 94) return Gesture::OffScreen;
  return def_.invalid_sequences ? Gesture::Invalid : Gesture::Tap;
}

// Queues one gesture and sets the earliest frame of the next. Each case must report its final
// event through `note`, or the next gesture could be timed too early. A tap planned at frame 100
// and held for 2 ends at 102, so the next may start at 103 to 115, or at 133 to 223 after a long
// pause.
void MonkeyInput::Plan(int64_t frame) {
  ++gestures_;
  const int64_t f = frame;
  const Vec2 p = StartPoint();
  const float reach = static_cast<float>(std::max(def_.width, def_.height));
  int64_t last = f;
  // Keeps the maximum, because fingers of one gesture can lift in any order.
  auto note = [&last](int64_t at) { last = std::max(last, at); };
  const Gesture gesture = PickGesture();
  switch (gesture) {
    case Gesture::Tap: {
      const int held = Between(1, 3);
      Add(f, 0, TouchPhase::Began, p);
      Add(f + held, 0, TouchPhase::Ended, p);
      note(f + held);
      break;
    }
    case Gesture::Drag: {
      const float angle = Uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
      // With the default 720 by 1280 screen the drag is 10 to 896 pixels long. The end is not
      // clipped, so it may lie past the edge.
      const Vec2 to = p + Vec2{std::cos(angle), std::sin(angle)} * Uniform(10.0f, 0.7f * reach);
      const int frames = Between(3, 45);
      Stroke(f, 0, p, to, frames, Chance(0.1f));
      note(f + frames + 1);
      break;
    }
    case Gesture::LongPress: {
      const int held = Between(40, 100);
      Add(f, 0, TouchPhase::Began, p);
      // Fills the frames between touch and lift: for held = 40, f + 1 to f + 39, with the lift at
      // f + 40.
      for (int i = 1; i < held; ++i) Add(f + i, 0, TouchPhase::Stationary, p);
      Add(f + held, 0, TouchPhase::Ended, p);
      note(f + held);
      break;
    }
    // Both fingers stay opposite each other around p, so their midpoint does not move. A twist
    // keeps the radius and turns by up to 1.8 radians; a pinch scales the radius and turns by 0.15
    // at most. A pinch from r0 = 100 with factor 2.5 widens the gap between the fingers from 200
    // to 500 pixels.
    case Gesture::Pinch:
    case Gesture::Twist: {
      const bool twist = gesture == Gesture::Twist;
      const float r0 = Uniform(30.0f, 250.0f);
      const float r1 = twist ? r0 : r0 * Uniform(0.2f, 2.5f);
      const float a0 = Uniform(0.0f, std::numbers::pi_v<float>);
      const float a1 = twist ? a0 + Uniform(-1.8f, 1.8f) : a0 + Uniform(-0.15f, 0.15f);
      const int frames = Between(8, 40);
      // Declared outside the loop because the lifts below reuse the last offset.
      Vec2 d;
      for (int i = 0; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        const float r = r0 + (r1 - r0) * t, a = a0 + (a1 - a0) * t;
        d = Vec2{std::cos(a) * r, std::sin(a) * r};
        const TouchPhase phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
        Add(f + i, 0, phase, p + d);
        Add(f + i, 1, phase, p - d);
      }
      // The fingers rarely lift in the same frame.
      const int lag = Between(0, 3);
      Add(f + frames + 1, 0, TouchPhase::Ended, p + d);
      Add(f + frames + 1 + lag, 1, TouchPhase::Ended, p - d);
      note(f + frames + 1 + lag);
      break;
    }
    case Gesture::ManyFingers: {
      const int fingers = Between(3, 5);
      for (int k = 0; k < fingers; ++k) {
        // Each finger lands up to 4 frames late and has its own length, so the strokes overlap
        // unevenly.
        const int64_t start = f + Between(0, 4);
        const int frames = Between(5, 30);
        Stroke(start, k, k == 0 ? p : AnyPoint(), AnyPoint(), frames, Chance(0.1f));
        note(start + frames + 1);
      }
      break;
    }
    case Gesture::Burst: {
      const int n = Between(5, 10);
      for (int k = 0; k < n; ++k) {
        const Vec2 q = k == 0 ? p : AnyPoint();
        const int held = Between(1, 8);
        Add(f, k, TouchPhase::Began, q);
        Add(f + held, k, Chance(0.15f) ? TouchPhase::Cancelled : TouchPhase::Ended, q);
        note(f + held);
      }
      break;
    }
    case Gesture::OffScreen: {
      // From outside the screen in, or from a target out past the edge.
      const Vec2 outside{Chance(0.5f) ? -Uniform(5.0f, 400.0f) : def_.width + Uniform(5.0f, 400.0f),
                         Uniform(-200.0f, def_.height + 200.0f)};
      const bool inwards = Chance(0.5f);
      const int frames = Between(5, 30);
      // `outside` is 5 to 400 pixels beyond the left or right edge: for a width of 720, x is
      // between -400 and -5 or between 725 and 1120. The stroke ends with a lift, since `cancel`
      // keeps its default.
      Stroke(f, 0, inwards ? outside : p, inwards ? p : outside, frames);
      note(f + frames + 1);
      break;
    }
    case Gesture::Invalid: {
      switch (Between(0, 3)) {
        case 0:  // moved before it began
          Add(f, 0, TouchPhase::Moved, p);
          Add(f + 1, 0, TouchPhase::Ended, p);
          break;
        case 1:  // ended twice
          Add(f, 0, TouchPhase::Began, p);
          Add(f + 1, 0, TouchPhase::Ended, p);
          Add(f + 2, 0, TouchPhase::Ended, p);
          break;
        case 2:  // began twice, then lifted once
          Add(f, 0, TouchPhase::Began, p);
          Add(f + 1, 0, TouchPhase::Began, AnyPoint());
          Add(f + 2, 0, TouchPhase::Ended, p);
          break;
        default:  // a finger that never began stays still, then is cancelled
          Add(f, 3, TouchPhase::Stationary, p);
          Add(f + 1, 3, TouchPhase::Cancelled, p);
          break;
      }
      // One value covers all four variants, whose last event is at f + 2 at the latest.
      note(f + 3);
      break;
    }
  }
  // A short pause between gestures, now and then a long one that lets springs settle.
  next_gesture_ = last + 1 + (Chance(0.1f) ? Between(30, 120) : Between(0, 12));
}

void MonkeyInput::Add(int64_t frame, int finger, TouchPhase phase, Vec2 p) {
  InputEvent e;
  e.type = InputEvent::Type::Touch;
  e.fingerId = finger;
  e.phase = phase;
  e.position = p;
  planned_.emplace(frame, e);
}

// Takes frames + 2 events: with frame = 10 and frames = 3 the touch begins at 10, moves at 11 to
// 13 and ends at 14. Callers rely on that end frame when they call `note`. The last move still
// wobbles, but the end is exactly at `to`.
void MonkeyInput::Stroke(int64_t frame, int finger, Vec2 from, Vec2 to, int frames, bool cancel) {
  Add(frame, finger, TouchPhase::Began, from);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    // Fingers wobble a little on their way, as hands do.
    const Vec2 wobble{Uniform(-2.0f, 2.0f), Uniform(-2.0f, 2.0f)};
    Add(frame + i, finger, TouchPhase::Moved, from + (to - from) * t + wobble);
  }
  Add(frame + frames + 1, finger, cancel ? TouchPhase::Cancelled : TouchPhase::Ended, to);
}

Vec2 MonkeyInput::StartPoint() {
  if (targets_ && Chance(def_.target_bias)) {
    const std::vector<Vec2> targets = targets_();
    // An empty list would make the range 0 to -1, which the integer distribution does not accept.
    if (!targets.empty()) {
      const Vec2 t = targets[static_cast<size_t>(Between(0, static_cast<int>(targets.size()) - 1))];
      // The offset of up to 12 pixels each way varies the hit, so a small target can be missed.
      return t + Vec2{Uniform(-12.0f, 12.0f), Uniform(-12.0f, 12.0f)};
    }
  }
  return AnyPoint();
}

Vec2 MonkeyInput::AnyPoint() {
  return {Uniform(0.0f, static_cast<float>(def_.width)), Uniform(0.0f, static_cast<float>(def_.height))};
}

}  // namespace gz
