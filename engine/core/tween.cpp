/*
 * Animates values and runs timers. The factory methods build entries whose capture closure reads a
 * start value and whose apply closure writes a blend of start and target; Advance, called once per
 * World::Step after the fixed steps and before the Animate systems, drives both. The Kill methods
 * only mark an entry dead, so callbacks may call them in the middle of a pass. Dead entries stay
 * in entries_ until the sweep at the end of Advance resets them and moves them to spare_ for Add
 * to reuse.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace gz {

namespace {
// At t = 1 the target itself: a + (b - a) is not b in floats.
template <class T>
T LerpAny(const T& a, const T& b, float t) {
  return t == 1.0f ? b : a + (b - a) * t;
}
// Eases can overshoot, so colours need a blend that accepts t outside 0..1.
template <>
Color LerpAny<Color>(const Color& a, const Color& b, float t) {
  return t == 1.0f ? b : Color::LerpUnclamped(a, b, t);
}
float& AxisOf(Vec3& v, Axis a) { return a == Axis::X ? v.x : (a == Axis::Y ? v.y : v.z); }

// Cycles one advance walks at most. A cycle far shorter than the frame (or a frame after a
// stall) would otherwise run the tween's callbacks thousands of times in one go; the cycles
// skipped in between would only be overwritten by the last one.
constexpr int kMaxCyclesPerAdvance = 64;
}  // namespace

// Every tween is made here. The returned reference survives later growth of entries_, because the
// vector holds pointers and not the entries themselves. Uids start at 1, so a default handle with
// uid 0 matches no tween.
Tweens::Entry& Tweens::Add(const Object* bound, TweenDef def) {
  std::unique_ptr<Entry> made;
  if (spare_.empty()) {
    made = std::make_unique<Entry>();
  } else {
    made = std::move(spare_.back());
    spare_.pop_back();
  }
  Entry& e = *made;
  e.uid = next_uid_++;
  // Sharing the Life record lets Advance ask whether the object is alive without touching the
  // object.
  e.bound = bound ? bound->Life() : nullptr;
  e.def = std::move(def);
  if (std::isnan(e.def.duration) || std::isnan(e.def.delay))
    Log::Warning("Tween" + (e.def.id.empty() ? std::string() : " '" + e.def.id + "'") +
                 ": its duration or delay is not a number; it counts as 0");
  // Negative or NaN: none. An infinite one is allowed: that tween never ends.
  if (!(e.def.duration >= 0.0f)) e.def.duration = 0.0f;
  if (!(e.def.delay >= 0.0f)) e.def.delay = 0.0f;
  entries_.push_back(std::move(made));
  return e;
}

// Both closures keep a raw pointer to the entry that owns them. This relies on the entry keeping
// its heap address, and on the sweep resetting the entry before it is reused.
template <class T, class Get, class Set>
TweenHandle Tweens::AddValue(const Object* bound, Get get, Set set, T to, TweenDef def) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Entry::start));
  Entry& e = Add(bound, std::move(def));
  Entry* at = &e;
  // Runs once, when the delay is over, so changes made to the value during the delay are
  // respected. Later cycles reuse the same start.
  e.capture = [at, get] {
    const T v = get();
    std::memcpy(at->start, &v, sizeof(T));
  };
  e.apply = [at, set, to](float k) {
    T start;
    std::memcpy(&start, at->start, sizeof(T));
    set(LerpAny(start, to, k));
  };
  return TweenHandle(e.uid);
}

TweenHandle Tweens::Value(const Object* bound, TweenGetter<float> get, TweenSetter<float> set, float to,
                          TweenDef def) {
  return AddValue<float>(bound, std::move(get), std::move(set), to, std::move(def));
}
TweenHandle Tweens::Value(const Object* bound, TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 to,
                          TweenDef def) {
  return AddValue<Vec2>(bound, std::move(get), std::move(set), to, std::move(def));
}
TweenHandle Tweens::Value(const Object* bound, TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 to,
                          TweenDef def) {
  return AddValue<Vec3>(bound, std::move(get), std::move(set), to, std::move(def));
}
TweenHandle Tweens::Value(const Object* bound, TweenGetter<Color> get, TweenSetter<Color> set, Color to,
                          TweenDef def) {
  return AddValue<Color>(bound, std::move(get), std::move(set), to, std::move(def));
}

// With no capture set, the blend uses the given start value whatever the current one is.
TweenHandle Tweens::ValueFrom(const Object* bound, float from, float to, TweenSetter<float> set,
                              TweenDef def) {
  Entry& e = Add(bound, std::move(def));
  e.apply = [from, to, set](float k) { set(LerpAny(from, to, k)); };
  return TweenHandle(e.uid);
}

TweenHandle Tweens::Delay(const Object* bound, float seconds, TweenCallback done, TweenDef def) {
  // The seconds argument replaces any duration set in def.
  def.duration = seconds;
  if (done && !def.on_complete) {
    def.on_complete = std::move(done);  // the usual timer: its action kept in place
  } else if (done) {
    // When both actions exist, the one from def runs first and then done.
    def.on_complete = [done = std::move(done), user = std::move(def.on_complete)] {
      user();
      done();
    };
  }
  return TweenHandle(Add(bound, std::move(def)).uid);
}

// The closures hold a plain pointer to the transform. Binding to its game object is what guards
// it: Advance tests that life before it calls into the entry.
TweenHandle Tweens::Move(Transform& t, Vec3 to, TweenDef def) {
  Transform* tr = &t;
  return AddValue<Vec3>(&t.gameObject(), [tr] { return tr->position(); },
                        [tr](Vec3 v) { tr->SetPosition(v); }, to, std::move(def));
}
TweenHandle Tweens::MoveLocal(Transform& t, Vec3 to, TweenDef def) {
  Transform* tr = &t;
  return AddValue<Vec3>(&t.gameObject(), [tr] { return tr->localPosition(); },
                        [tr](Vec3 v) { tr->SetLocalPosition(v); }, to, std::move(def));
}
TweenHandle Tweens::MoveAxis(Transform& t, Axis axis, float to, TweenDef def) {
  Transform* tr = &t;
  // The setter rereads the position on each write and replaces a single component, so tweens on
  // different axes of one transform can run together.
  return AddValue<float>(
      &t.gameObject(), [tr, axis] { Vec3 p = tr->position(); return AxisOf(p, axis); },
      [tr, axis](float v) { Vec3 p = tr->position(); AxisOf(p, axis) = v; tr->SetPosition(p); },
      to, std::move(def));
}
TweenHandle Tweens::MoveLocalAxis(Transform& t, Axis axis, float to, TweenDef def) {
  Transform* tr = &t;
  return AddValue<float>(
      &t.gameObject(), [tr, axis] { Vec3 p = tr->localPosition(); return AxisOf(p, axis); },
      [tr, axis](float v) {
        Vec3 p = tr->localPosition();
        AxisOf(p, axis) = v;
        tr->SetLocalPosition(p);
      },
      to, std::move(def));
}
TweenHandle Tweens::Scale(Transform& t, Vec3 to, TweenDef def) {
  Transform* tr = &t;
  return AddValue<Vec3>(&t.gameObject(), [tr] { return tr->localScale(); },
                        [tr](Vec3 v) { tr->SetLocalScale(v); }, to, std::move(def));
}
TweenHandle Tweens::RotateLocal(Transform& t, Vec3 euler_to, TweenDef def) {
  Transform* tr = &t;
  // A quaternion stores an orientation, not a number of turns: a target of 360 degrees is the same
  // orientation as 0.
  const Quat target = Quat::Euler(euler_to);
  Entry& e = Add(&t.gameObject(), std::move(def));
  Entry* at = &e;
  static_assert(sizeof(Quat) <= sizeof(Entry::start));
  e.capture = [at, tr] {
    const Quat q = tr->localRotation();
    std::memcpy(at->start, &q, sizeof(Quat));
  };
  // Outside 0..1 each Euler component is extrapolated on its own: from 0 to 90 degrees, k = 1.1
  // gives 99.
  e.apply = [at, tr, target](float k) {
    Quat a;
    std::memcpy(&a, at->start, sizeof(Quat));
    // Slerp clamps; eases such as OutElastic overshoot, so extrapolate along the arc.
    if (k >= 0.0f && k <= 1.0f)
      tr->SetLocalRotation(Quat::Slerp(a, target, k));
    else
      tr->SetLocalRotation(Quat::Euler(LerpAny(a.EulerAngles(), target.EulerAngles(), k)));
  };
  return TweenHandle(e.uid);
}

// An exception from a callback is logged and the tween carries on, whereas one thrown by capture
// or apply kills the tween.
void Tweens::RunCallback(const TweenCallback& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween.") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Tween.") + what + ": unknown exception");
  }
}

// Needs a duration above zero, which Advance ensures by leaving its loop first. Example with d =
// 0.01, loops = 100, cycle = 64: elapsed 0.255 holds 25 whole cycles, fewer than the 36 left, so
// cycle becomes 89 and elapsed 0.005. With elapsed 0.40 the 40 cycles cover the 36, so the last
// one is set up to finish.
bool Tweens::SkipWholeCycles(Entry& e) {
  const double d = e.def.duration;
  // A cycle may end up to kTimeEpsilon early, which leaves elapsed slightly negative after the
  // subtraction.
  const double elapsed = std::max(0.0, e.elapsed);
  const double whole = std::floor(elapsed / d);
  if (e.def.loops >= 0) {
    const int left = std::max(1, e.def.loops) - e.cycle;
    if (whole >= left) {
      // The last cycle ends in this advance: it runs once more, writes the target and completes.
      e.cycle = std::max(1, e.def.loops) - 1;
      e.elapsed = d;
      return true;
    }
    // The count is below left here, so the cast fits an int.
    e.cycle += static_cast<int>(whole);
  } else {
    // Reduced to its parity before the cast, since the count has no upper bound for an endless
    // tween.
    e.cycle = (e.cycle + static_cast<int>(std::fmod(whole, 2.0))) % 2;
  }
  e.elapsed = std::fmod(elapsed, d);
  return false;
}

void Tweens::Advance(float dt, float unscaled_dt) {
  // A NaN added to elapsed would never leave it, so a bad step counts as no time.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  if (!std::isfinite(unscaled_dt) || unscaled_dt < 0.0f) unscaled_dt = 0.0f;
  advancing_ = true;
  const size_t count = entries_.size();  // tweens made during this pass start next frame
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.dead) continue;
    // The object is gone: the tween ends without on_complete or any other callback.
    if (entry.bound && !entry.bound->alive) {
      entry.dead = true;
      continue;
    }
    // Callbacks may add tweens and so grow entries_; the entry itself stays where it is.
    auto e = [&entry]() -> Entry& { return entry; };
    e().elapsed += e().def.realtime ? unscaled_dt : dt;
    if (!e().playing) {
      // While waiting, elapsed counts the delay. The surplus carries into play: a delay of 0.5
      // reached at 0.52 starts the tween 0.02 in.
      if (e().elapsed + kTimeEpsilon < e().def.delay) continue;
      e().elapsed -= e().def.delay;
      e().playing = true;
      try {
        if (e().capture) e().capture();
      } catch (const std::exception& ex) {
        Log::Error(std::string("Tween.start: ") + ex.what());
        e().dead = true;
        continue;
      } catch (...) {
        Log::Error("Tween.start: unknown exception");
        e().dead = true;
        continue;
      }
      RunCallback(e().def.on_play, "on_play");
      if (e().dead) continue;
    }
    int cycles = 0;
    bool settle = false;  // whole cycles were skipped: write where this advance ends, then stop
    for (;;) {
      const float d = e().def.duration;
      const bool cycle_done = e().elapsed + kTimeEpsilon >= d;
      // A zero duration goes straight to the end and avoids a division by zero; the clamp also
      // absorbs a slightly negative elapsed.
      float k = d <= 0.0f ? 1.0f : std::clamp(static_cast<float>(e().elapsed / d), 0.0f, 1.0f);
      const bool backwards = e().def.loop_mode == LoopMode::PingPong && (e().cycle % 2 == 1);
      // A finished cycle uses exactly 1, so the target is hit whatever the ease curve returns
      // there.
      float eased = cycle_done ? 1.0f : Evaluate(e().def.ease, k, e().def.shape);
      // Odd ping-pong legs run from target to start, so an eased 0.25 becomes 0.75. With loops = 2
      // the tween therefore completes at its start value.
      if (backwards) eased = 1.0f - eased;
      if (e().apply) {
        try {
          e().apply(eased);
        } catch (const std::exception& ex) {
          Log::Error(std::string("Tween.update: ") + ex.what());
          e().dead = true;
          break;
        } catch (...) {
          Log::Error("Tween.update: unknown exception");
          e().dead = true;
          break;
        }
      }
      RunCallback(e().def.on_update, "on_update");
      // A kill from on_update stops here, before on_complete can run.
      if (e().dead || !cycle_done || settle) break;
      e().cycle++;
      const bool endless = e().def.loops < 0;
      // Keeping only the parity stops the counter from overflowing.
      if (endless) e().cycle %= 2;
      if (!endless && e().cycle >= std::max(1, e().def.loops)) {
        // Marked dead before the callback, so IsTweening already answers false inside on_complete.
        // A loops value of 0 plays one cycle.
        e().dead = true;
        RunCallback(e().def.on_complete, "on_complete");
        break;
      }
      // Leftover time moves into the next cycle: d = 0.3 with elapsed 0.35 continues at 0.05.
      e().elapsed -= d;
      if (d <= 0.0f) break;  // an endless zero-length tween ticks once per frame
      // If the final cycle is due, settle stays false and the next pass completes the tween;
      // otherwise one more pass writes the current value and stops.
      if (++cycles >= kMaxCyclesPerAdvance) settle = !SkipWholeCycles(e());
      if (e().elapsed < d) {
        // Next cycle starts this frame: write its current value too.
        continue;
      }
    }
  }
  advancing_ = false;
  // Keep the living in order; the finished are cleared (their captures let go) and kept.
  size_t kept = 0;
  // Covers tweens added during the pass too, so one made and killed in the same pass is also
  // recycled.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i]->dead) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
      continue;
    }
    *entries_[i] = Entry{};
    spare_.push_back(std::move(entries_[i]));
  }
  // The slots past kept hold only moved-from null pointers.
  entries_.resize(kept);
}

void Tweens::Kill(std::string_view id) {
  if (id.empty()) return;  // tweens made without an id share no id
  for (auto& e : entries_)
    if (!e->dead && e->def.id == id) e->dead = true;
}

void Tweens::Kill(TweenHandle handle) {
  for (auto& e : entries_)
    if (e->uid == handle.uid()) e->dead = true;
}

// Unbound tweens are never matched, since a null argument returns early.
void Tweens::KillBoundTo(const Object* bound) {
  if (!bound) return;
  for (auto& e : entries_)
    if (e->bound == bound->Life()) e->dead = true;
}

// Called from a callback, this also ends the tween that is running it.
void Tweens::KillAll() {
  for (auto& e : entries_) e->dead = true;
}

// Tweens still waiting out their delay count as tweening, here and in the queries below.
bool Tweens::IsTweening(std::string_view id) const {
  if (id.empty()) return false;
  for (auto& e : entries_)
    if (Running(*e) && e->def.id == id) return true;
  return false;
}

bool Tweens::IsTweening(TweenHandle handle) const {
  for (auto& e : entries_)
    if (Running(*e) && e->uid == handle.uid()) return true;
  return false;
}

bool Tweens::IsTweeningBoundTo(const Object* bound) const {
  if (!bound) return false;
  for (auto& e : entries_)
    if (Running(*e) && e->bound == bound->Life()) return true;
  return false;
}

int Tweens::Count() const {
  int n = 0;
  for (auto& e : entries_)
    if (Running(*e)) ++n;
  return n;
}

}  // namespace gz
