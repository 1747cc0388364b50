#pragma once
// Tweens: values animated from where they are when the tween starts playing (after its delay)
// to a target, over a duration, advanced in the frame's tween phase.
//
//   world.tweens().MoveLocal(handle.transform(), target,
//                            {.duration = 0.35f, .ease = Ease::OutElastic,
//                             .on_complete = [this] { Clamped(); }});
//
// Rules: a tween first advances in the tween phase after its creation. Its start value is read
// when it starts playing. At its end it writes the exact target, runs on_update, then on_complete.
// Kill(id) stops every tween with that id without completion actions. A tween whose bound object
// is destroyed dies silently.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace gz {

class Transform;

enum class LoopMode { Restart, PingPong };
// Holds a lambda of a few handles in place, so making a tween with a completion that captures a
// Ref allocates nothing.
using TweenCallback = InlineFunction<void(), 48>;
// The same for a value tween's getter and setter: a lambda of a handle or two stays in place.
template <class T>
using TweenGetter = InlineFunction<T(), 32>;
template <class T>
using TweenSetter = InlineFunction<void(T), 32>;
enum class Axis { X, Y, Z };

struct TweenDef {
  float duration = 1.0f;
  Ease ease = Ease::OutQuad;
  float delay = 0.0f;
  std::string id;
  int loops = 1;  // cycles to play; -1 plays forever. A ping-pong cycle is one leg.
  LoopMode loop_mode = LoopMode::Restart;
  EaseShape shape{};
  bool realtime = false;  // advance with unscaled time
  TweenCallback on_play;
  TweenCallback on_update;
  TweenCallback on_complete;
};

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t uid) : uid_(uid) {}
  uint64_t uid() const { return uid_; }
  bool valid() const { return uid_ != 0; }

 private:
  uint64_t uid_ = 0;
};

class Tweens {
 public:
  Tweens() = default;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // ---- Transforms --------------------------------------------------------------------
  TweenHandle Move(Transform& t, Vec3 to, TweenDef def);       // world position
  TweenHandle MoveLocal(Transform& t, Vec3 to, TweenDef def);  // local position
  TweenHandle MoveAxis(Transform& t, Axis axis, float to, TweenDef def);       // world, one axis
  TweenHandle MoveLocalAxis(Transform& t, Axis axis, float to, TweenDef def);  // local, one axis
  TweenHandle Scale(Transform& t, Vec3 to, TweenDef def);      // local scale
  TweenHandle RotateLocal(Transform& t, Vec3 euler_to, TweenDef def);

  // ---- Anything through a getter and setter, bound to an object's life -----------------
  TweenHandle Value(const Object* bound, TweenGetter<float> get, TweenSetter<float> set, float to,
                    TweenDef def);
  TweenHandle Value(const Object* bound, TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to,
                    TweenDef def);
  TweenHandle Value(const Object* bound, TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 to,
                    TweenDef def);
  TweenHandle Value(const Object* bound, TweenGetter<Color> get, TweenSetter<Color> set, Color to,
                    TweenDef def);
  // From a fixed start value instead of the current one.
  TweenHandle ValueFrom(const Object* bound, float from, float to, TweenSetter<float> set,
                        TweenDef def);
  // A timer: nothing moves; on_complete runs after duration (and delay).
  TweenHandle Delay(const Object* bound, float seconds, TweenCallback done, TweenDef def = {});

  // ---- Control -------------------------------------------------------------------------
  void Kill(std::string_view id);       // no completion actions; "" (no id) kills nothing
  void Kill(TweenHandle handle);
  void KillBoundTo(const Object* bound);
  void KillAll();
  bool IsTweening(std::string_view id) const;
  bool IsTweening(TweenHandle handle) const;
  bool IsTweeningBoundTo(const Object* bound) const;
  int Count() const;

  // The tween phase of the frame.
  void Advance(float dt, float unscaled_dt);

 private:
  struct Entry {
    uint64_t uid = 0;
    std::shared_ptr<detail::Life> bound;  // null: bound to nothing
    TweenDef def;
    InlineFunction<void(), 64> capture;     // reads the start value into `start`
    InlineFunction<void(float), 80> apply;  // writes lerp(start, target, eased)
    alignas(16) float start[4] = {};        // the start value, of any kind of at most 16 bytes
    double elapsed = 0.0;  // a long delay summed in float would end late
    bool playing = false;
    bool dead = false;
    int cycle = 0;  // of an endless tween only its parity (the ping-pong leg) counts
  };
  Entry& Add(const Object* bound, TweenDef def);
  template <class T, class Get, class Set>
  TweenHandle AddValue(const Object* bound, Get get, Set set, T to, TweenDef def);
  void RunCallback(const TweenCallback& fn, const char* what);
  // Jumps over the whole cycles left in this advance, keeping the leg and the count. True when
  // the tween's last cycle is due, which the advance then runs to completion.
  static bool SkipWholeCycles(Entry& e);
  // Not killed, and its bound object (if any) not destroyed since the last advance.
  static bool Running(const Entry& e) { return !e.dead && !(e.bound && !e.bound->alive); }

  // Entries live on the heap, so one never moves under its own running callback while callbacks
  // add tweens. Finished entries are kept for the next tweens: a frame that starts and ends
  // tweens at the pace of a blink allocates nothing.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;
  uint64_t next_uid_ = 1;
  bool advancing_ = false;
};

}  // namespace gz
