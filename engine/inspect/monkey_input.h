#pragma once
// A seeded monkey: random one- to five-finger gestures, as a small child plays — taps, drags,
// pinches, twists, long presses, fingers that start or end off the screen, bursts of up to ten
// touches in one frame, cancelled touches, and sequences no real screen sends (moved before
// began, ended twice). Most gestures start on something the child can touch (a UI control, a
// collider the main camera sees), so a run reaches deep states, not only the background.
// The same seed and targets give the same events, so a failing run replays.
//
//   MonkeyInput monkey({.seed = 7, .width = 720, .height = 1280},
//                      [&world] { return TouchTargets(world); });
//   world.SetInputSource(&monkey);

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "engine/core/input.h"
#include "engine/math/vec.h"

namespace gz {

class World;

struct MonkeyDef {
  uint64_t seed = 1;
  int width = 720;
  int height = 1280;
  float target_bias = 0.75f;      // share of gestures that start on a touch target
  bool invalid_sequences = true;  // also send what no screen sends (moved before began, …)
};

// The screen points of what can be touched now: active UI controls and raycast-target
// graphics where their canvas draws them, and enabled colliders the main camera sees.
std::vector<Vec2> TouchTargets(World& world);

class MonkeyInput : public InputSource {
 public:
  using TargetFinder = std::function<std::vector<Vec2>()>;

  MonkeyInput(MonkeyDef def, TargetFinder targets);
  void Poll(int64_t frame, std::vector<InputEvent>& out) override;
  // Gestures started so far.
  int gestureCount() const { return gestures_; }
  // Events delivered so far.
  int64_t eventCount() const { return events_; }

 private:
  enum class Gesture { Tap, Drag, LongPress, Pinch, Twist, ManyFingers, Burst, OffScreen, Invalid };

  void Plan(int64_t frame);
  void Add(int64_t frame, int finger, TouchPhase phase, Vec2 p);
  // A straight stroke of `frames` moves from `from` to `to`, then an end (or a cancel).
  void Stroke(int64_t frame, int finger, Vec2 from, Vec2 to, int frames, bool cancel = false);
  Vec2 StartPoint();
  Vec2 AnyPoint();
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }
  Gesture PickGesture();

  MonkeyDef def_;
  TargetFinder targets_;
  std::mt19937_64 rng_;
  std::multimap<int64_t, InputEvent> planned_;
  int64_t next_gesture_ = 0;
  int gestures_ = 0;
  int64_t events_ = 0;
};

}  // namespace gz
