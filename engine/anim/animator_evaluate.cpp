// One animator's frame: each layer's state machine steps (advance, finish cross-fades, fire one
// transition), its motion is sampled and mixed into the pose, consumed triggers are cleared, and
// the pose is written to the bound properties. Clip events are handed out last.

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/detail/animator_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace gz {

namespace {

using detail::AnimatorRuntime;
using detail::CompiledClip;
using detail::CompiledController;
using detail::CompiledLayer;
using detail::CompiledMotion;
using detail::CompiledState;
using detail::CompiledTransition;
using detail::Cursor;
using detail::LayerPlayback;
using detail::Pose;

// Component order is x, y, z, w, so the 1 comes last.
constexpr float kIdentity[4] = {0, 0, 0, 1};

// ---- Motions -------------------------------------------------------------------------

// The one or two clips a motion plays now, and the weight of the second.
struct Pick {
  // An index of -1 means no clip: a = -1 is a motion with nothing to play, b = -1 one that plays a
  // alone at full strength.
  int a = -1, b = -1;
  float w = 0.0f;
};

// The child search relies on thresholds in ascending order. A value at or beyond either end yields
// the end clip alone, and a motion without a parameter reads as 0.
Pick PickClips(const CompiledMotion& m, const AnimatorRuntime& r) {
  if (m.clip >= 0) return {m.clip};
  const auto& ch = m.children;
  if (ch.empty()) return {};
  const float p = m.parameter >= 0 ? r.params[static_cast<size_t>(m.parameter)].f : 0.0f;
  if (ch.size() == 1 || p <= ch.front().first) return {ch.front().second};
  if (p >= ch.back().first) return {ch.back().second};
  size_t i = 0;
  while (ch[i + 1].first <= p) ++i;  // ends before the last child, as p is below its threshold
  // The loop passes every threshold at or below p, duplicates included, so the span is above zero
  // here. With thresholds -1 and 1 and p = 0.5, the span is 2 and w is 1.5 / 2 = 0.75.
  const float span = ch[i + 1].first - ch[i].first;
  const float w = (p - ch[i].first) / span;
  return w <= 0.0f ? Pick{ch[i].second} : Pick{ch[i].second, ch[i + 1].second, w};
}

// The state's loop field has three readings: negative leaves the choice to the clip's own flag, 1
// loops, and 0 plays once.
bool ClipLoops(const CompiledController& cc, const CompiledState& s, int clip) {
  return s.loop >= 0 ? s.loop == 1 : cc.clips[static_cast<size_t>(clip)].clip->loop();
}

// This gives one answer for the whole state, which exit times and StateInfo need. When the state
// leaves looping to its clips, a blend goes by its first child, whatever the parameter picks now.
bool StateLoops(const CompiledController& cc, const CompiledState& s) {
  if (s.loop >= 0) return s.loop == 1;
  const int clip = s.motion.clip >= 0 ? s.motion.clip
                   : s.motion.children.empty() ? -1 : s.motion.children.front().second;
  return clip >= 0 && cc.clips[static_cast<size_t>(clip)].clip->loop();
}

// Seconds of one cycle; a blend takes the weighted lengths of the clips it mixes.
float MotionLength(const AnimatorRuntime& r, const CompiledState& s) {
  // The pick is made afresh, so a blend's cycle length follows its parameter: clips of 1 s and 2 s
  // mixed at w = 0.75 give 1.75 s. A motion without clips counts as 1 s, which keeps the division
  // in Advance valid.
  const Pick pick = PickClips(s.motion, r);
  if (pick.a < 0) return 1.0f;
  const auto& clips = r.cc->clips;
  const float la = clips[static_cast<size_t>(pick.a)].timing_length;
  if (pick.b < 0) return la;
  return la + (clips[static_cast<size_t>(pick.b)].timing_length - la) * pick.w;
}

// Only channels that have a curve are written and masked, so the caller must clear the mask first
// or marks from an earlier sample would remain.
void SampleClip(const CompiledController& cc, int clip, double normalized, bool loop, Pose& out) {
  const CompiledClip& c = cc.clips[static_cast<size_t>(clip)];
  float t = 0.0f;
  if (c.length > 0.0f) {
    // Looping keeps the fraction of the cycle, so 2.25 samples at 0.25 of the length. Without
    // looping the time is clamped, and 2.25 samples the last frame.
    const double within =
        loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    t = static_cast<float>(within) * c.length;
  }
  for (const auto& pc : c.curves) {
    out.values[static_cast<size_t>(pc.channel)] =
        AnimationCurve::Sample(&c.times[static_cast<size_t>(pc.first)], &c.segments[static_cast<size_t>(pc.first)],
                               pc.key_count, pc.first_value, pc.last_value, t);
    out.mask[static_cast<size_t>(pc.channel)] = 1;
  }
}

// a ← a mixed towards b by w. A channel only one side animates takes `neutral` on the other
// side: the value of the layers below (override) or no change (additive).
void BlendInto(const CompiledController& cc, Pose& a, const Pose& b, float w, const float* neutral) {
  if (w <= 0.0f) return;
  // The mask is copied as well, so channels that only a animated become unmasked. Combine then
  // skips them, which matches a full blend to the neutral value.
  if (w >= 1.0f) {
    a.values = b.values;
    a.mask = b.mask;
    return;
  }
  for (const auto& p : cc.properties) {
    const size_t o = static_cast<size_t>(p.offset);
    const size_t n = static_cast<size_t>(p.channels);
    // A rotation is mixed as a unit: if either side animates even one of its four channels, the
    // missing ones are filled from neutral and all four end up masked.
    if (p.blend == PropertyBlend::Quaternion) {
      if (!(a.mask[o] | a.mask[o + 1] | a.mask[o + 2] | a.mask[o + 3] | b.mask[o] | b.mask[o + 1] |
            b.mask[o + 2] | b.mask[o + 3]))
        continue;
      float qa[4], qb[4], dot = 0.0f;
      for (size_t c = 0; c < 4; ++c) {
        qa[c] = a.mask[o + c] ? a.values[o + c] : neutral[o + c];
        qb[c] = b.mask[o + c] ? b.values[o + c] : neutral[o + c];
        dot += qa[c] * qb[c];
      }
      // A quaternion and its negation are the same rotation. Flipping b when the dot product is
      // negative makes the mix take the shorter way round. The mix is not normalised here; that
      // happens before the value is used as a rotation.
      const float sign = dot < 0.0f ? -1.0f : 1.0f;
      for (size_t c = 0; c < 4; ++c) {
        a.values[o + c] = qa[c] + (sign * qb[c] - qa[c]) * w;
        a.mask[o + c] = 1;
      }
      continue;
    }
    for (size_t c = o; c < o + n; ++c) {
      if (!(a.mask[c] | b.mask[c])) continue;
      const float va = a.mask[c] ? a.values[c] : neutral[c];
      const float vb = b.mask[c] ? b.values[c] : neutral[c];
      // For example, with va = 2, a neutral of 6 standing in for an unanimated b, and w = 0.25,
      // the channel becomes 3.
      a.values[c] = va + (vb - va) * w;
      a.mask[c] = 1;
    }
  }
}

void NormalizeQuat(float* q) {
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // A mix of opposing rotations can shrink to almost nothing; identity is used then, as dividing
  // by such a length would give useless values.
  if (len < 1e-12f) {
    for (int c = 0; c < 4; ++c) q[c] = kIdentity[c];
    return;
  }
  for (int c = 0; c < 4; ++c) q[c] /= len;
}

// Mixes a layer's pose into the result by the layer's weight.
void Combine(const CompiledController& cc, Pose& result, const Pose& layer, float weight,
             LayerBlending blending) {
  if (weight <= 0.0f) return;
  const bool additive = blending == LayerBlending::Additive;
  for (const auto& p : cc.properties) {
    const size_t o = static_cast<size_t>(p.offset);
    const size_t n = static_cast<size_t>(p.channels);
    float* r = &result.values[o];
    if (p.blend == PropertyBlend::Quaternion) {
      if (!(layer.mask[o] | layer.mask[o + 1] | layer.mask[o + 2] | layer.mask[o + 3])) continue;
      float q[4], dot = 0.0f;
      // An additive rotation is an offset, so its weight scales it from identity. An override
      // moves from what the lower layers produced.
      const float* base = additive ? kIdentity : r;
      for (size_t c = 0; c < 4; ++c) {
        q[c] = layer.mask[o + c] ? layer.values[o + c] : base[c];
        dot += q[c] * base[c];
      }
      const float sign = dot < 0.0f ? -1.0f : 1.0f;
      float mixed[4];
      for (size_t c = 0; c < 4; ++c) mixed[c] = base[c] + (sign * q[c] - base[c]) * weight;
      if (!additive) {
        for (size_t c = 0; c < 4; ++c) r[c] = mixed[c];
        continue;
      }
      // The weighted offset must be of unit length before it multiplies the result. The override
      // branch can leave its mix unnormalised because Evaluate normalises each rotation just
      // before writing it.
      NormalizeQuat(mixed);
      const Quat out = Quat(r[0], r[1], r[2], r[3]) * Quat(mixed[0], mixed[1], mixed[2], mixed[3]);
      r[0] = out.x, r[1] = out.y, r[2] = out.z, r[3] = out.w;
      continue;
    }
    for (size_t c = 0; c < n; ++c) {
      if (!layer.mask[o + c]) continue;
      const float v = layer.values[o + c];
      // With r = 10, v = 4 and weight 0.5, an override gives 7 and an additive layer gives 12.
      r[c] = additive ? r[c] + v * weight : r[c] + (v - r[c]) * weight;
    }
  }
}

// ---- State machine -------------------------------------------------------------------

class LayerStepper {
 public:
  // The stepper holds references into the runtime and lives for one layer of one frame. The
  // neutral pointer must stay valid through Step as well as Sample, since an interruption samples
  // inside Step.
  LayerStepper(AnimatorRuntime& r, size_t layer, const float* neutral)
      : r_(r), cc_(*r.cc), cl_(cc_.layers[layer]), L_(r.layers[layer]), neutral_(neutral) {}

  void Step(float dt) {
    if (L_.current.state < 0) return;
    Advance(L_.current, dt);
    if (L_.next.state >= 0) {
      Advance(L_.next, dt);
      L_.fade += dt;
      // The finished fade hands over next's whole cursor, so playback goes on without a jump and
      // this frame's events are still collected, once. As this precedes FireOneTransition,
      // transitions without can_interrupt are eligible again in the same frame.
      if (L_.fade >= L_.fade_duration) {
        L_.current = L_.next;
        L_.next = {};
        L_.from_snapshot = false;
        L_.fade = L_.fade_duration = 0.0f;
      }
    }
    FireOneTransition();
  }

  // The layer's pose now: its state, or the cross-fade between two.
  void Sample(Pose& out) {
    if (L_.next.state < 0) {
      SampleState(L_.current, out);
      return;
    }
    if (L_.from_snapshot) {
      // When an already interrupted fade is interrupted again, Fire passes the snapshot itself as
      // the output. It then already holds the starting pose and is blended in place.
      if (&out != &L_.snapshot) {
        out.values = L_.snapshot.values;
        out.mask = L_.snapshot.mask;
      }
    } else {
      SampleState(L_.current, out);
    }
    // The destination needs a buffer of its own: SampleState uses scratch for a blend's second
    // clip and would overwrite a pose kept there.
    SampleState(L_.next, r_.other);
    const float w = L_.fade_duration > 0.0f ? Clamp01(L_.fade / L_.fade_duration) : 1.0f;
    BlendInto(cc_, out, r_.other, w, neutral_);
  }

  void CollectEvents() {
    // After an interruption the source is a frozen pose, so the state left in current no longer
    // reports events.
    if (L_.current.state >= 0 && !L_.from_snapshot) CollectEvents(L_.current);
    if (L_.next.state >= 0) CollectEvents(L_.next);
  }

 private:
  const CompiledState& State(int s) const { return cl_.states[static_cast<size_t>(s)]; }

  void Advance(Cursor& c, float dt) {
    // prev and time bound the stretch played this frame. ExitReached and CollectEvents both test
    // against it, so it must be saved before time moves.
    c.prev = c.time;
    if (c.fresh) {  // played or restarted: sampled first at exactly the time asked for
      c.fresh = false;
      c.inclusive = true;
      return;
    }
    c.inclusive = false;
    const CompiledState& s = State(c.state);
    // Time is in cycles: dt 0.1 at speed 2 over a 0.5 s motion adds 0.4. A negative speed runs
    // back to 0 and stops there.
    c.time = std::max(0.0, c.time + static_cast<double>(dt * s.speed / MotionLength(r_, s)));
  }

  // Both clips of a blend are sampled at the same normalised time, so they stay in step even when
  // their lengths differ.
  void SampleState(const Cursor& c, Pose& out) {
    out.ClearMask();
    const CompiledState& s = State(c.state);
    const Pick pick = PickClips(s.motion, r_);
    if (pick.a < 0) return;
    SampleClip(cc_, pick.a, c.time, ClipLoops(cc_, s, pick.a), out);
    if (pick.b < 0) return;
    r_.scratch.ClearMask();
    SampleClip(cc_, pick.b, c.time, ClipLoops(cc_, s, pick.b), r_.scratch);
    BlendInto(cc_, out, r_.scratch, pick.w, neutral_);
  }

  static bool ExitReached(const Cursor& c, float exit, bool loop) {
    // An exit of 1 or more, or one on a state that does not loop, is a plain threshold that stays
    // reached. For a looping exit of 0.75, going from 1.7 to 1.8 raises the floor from 0 to 1 and
    // passes; 1.8 to 1.9 does not.
    if (!loop || exit >= 1.0f) return c.time >= exit;
    // A looping state offers its exit once per cycle, when playback passes the mark.
    return c.time >= exit && std::floor(c.time - exit) > std::floor(c.prev - exit);
  }

  // A trigger condition ignores its mode, and a mode that makes no sense for a number never holds.
  // Int equality rounds the float threshold to the nearest whole number first.
  bool Holds(const detail::CompiledCondition& cond) const {
    const auto& v = r_.params[static_cast<size_t>(cond.parameter)];
    switch (cond.type) {
      case ParameterType::Trigger:
        return v.b;
      case ParameterType::Bool:
        return cond.mode == ConditionMode::If ? v.b : !v.b;
      case ParameterType::Float:
        switch (cond.mode) {
          case ConditionMode::Greater: return v.f > cond.threshold;
          case ConditionMode::Less: return v.f < cond.threshold;
          case ConditionMode::Equals: return Approximately(v.f, cond.threshold);
          case ConditionMode::NotEqual: return !Approximately(v.f, cond.threshold);
          default: return false;
        }
      case ParameterType::Int:
        switch (cond.mode) {
          case ConditionMode::Greater: return static_cast<float>(v.i) > cond.threshold;
          case ConditionMode::Less: return static_cast<float>(v.i) < cond.threshold;
          case ConditionMode::Equals: return v.i == static_cast<int>(std::lround(cond.threshold));
          case ConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(cond.threshold));
          default: return false;
        }
    }
    return false;
  }

  bool CanFire(const CompiledTransition& t, const Cursor& src, bool fading) const {
    if (fading && !t.can_interrupt) return false;
    // A negative from marks an any-state transition. While fading, src is the state being entered,
    // so that is the state it may not fire into again.
    if (t.from < 0 && !t.to_self && t.to == src.state) return false;
    if (t.has_exit_time && !ExitReached(src, t.exit_time, StateLoops(cc_, State(src.state)))) return false;
    for (const auto& cond : t.conditions)
      if (!Holds(cond)) return false;
    return true;
  }

  void FireOneTransition() {
    const bool fading = L_.next.state >= 0;
    // The cursor is copied, so the checks don't depend on the playback that Fire rewrites.
    const Cursor src = fading ? L_.next : L_.current;  // whose transitions count
    for (int index : cl_.any_state)
      if (CanFire(cl_.transitions[static_cast<size_t>(index)], src, fading))
        return Fire(cl_.transitions[static_cast<size_t>(index)]);
    for (int index : State(src.state).transitions)
      if (CanFire(cl_.transitions[static_cast<size_t>(index)], src, fading))
        return Fire(cl_.transitions[static_cast<size_t>(index)]);
  }

  void Fire(const CompiledTransition& t) {
    // Triggers are only noted here and stay set until all layers have stepped, so one trigger can
    // fire transitions on several layers in the same frame.
    for (const auto& cond : t.conditions)
      if (cond.type == ParameterType::Trigger) r_.consumed.push_back(cond.parameter);
    // Transitions fire after this frame's advance, so the new state starts at its offset and first
    // moves next frame. Being inclusive with prev equal to time, it still reports an event lying
    // exactly on the offset.
    const Cursor entered{.state = t.to, .time = t.offset, .prev = t.offset, .fresh = false, .inclusive = true};
    if (t.duration <= 0.0f) {
      L_.current = entered;
      L_.next = {};
      L_.from_snapshot = false;
      L_.fade = L_.fade_duration = 0.0f;
      return;
    }
    if (L_.next.state >= 0) {
      // Interrupted: fade on from the pose of this moment, not from either state.
      if (L_.snapshot.values.size() != static_cast<size_t>(cc_.channel_count)) L_.snapshot.Resize(cc_.channel_count);
      // The pose must be taken before next, fade and fade_duration are overwritten, because Sample
      // works it out from them.
      Sample(L_.snapshot);
      L_.current = L_.next;
      L_.from_snapshot = true;
    }
    L_.next = entered;
    L_.fade = 0.0f;
    L_.fade_duration = t.duration;
  }

  void CollectEvents(const Cursor& c) {
    const CompiledState& s = State(c.state);
    if (s.motion.clip < 0) return;  // events come from states that play one clip
    const CompiledClip& clip = cc_.clips[static_cast<size_t>(s.motion.clip)];
    const auto& events = clip.clip->events();
    if (events.empty()) return;
    const bool loop = ClipLoops(cc_, s, s.motion.clip);
    for (const AnimationEvent& e : events) {
      const float at = e.time / clip.timing_length;
      bool hit;
      if (loop) {
        // For an event at 0.25 with prev 0.9 and time 1.3, the mark is 0.25 + ceil(0.65) = 1.25, a
        // hit. If prev were exactly 0.25, the mark moves on to 1.25, since the previous frame
        // already reported it.
        double mark = at + std::ceil(c.prev - at);  // the first pass of `at` not before prev
        if (!c.inclusive && mark <= c.prev) mark += 1.0;
        hit = mark <= c.time;
      } else {
        hit = (c.inclusive ? at >= c.prev : at > c.prev) && at <= c.time;
      }
      if (hit) r_.fired.push_back(&e);
    }
  }

  AnimatorRuntime& r_;
  const CompiledController& cc_;
  const CompiledLayer& cl_;
  LayerPlayback& L_;
  const float* neutral_;
};

}  // namespace

// ---- The frame -----------------------------------------------------------------------

void Animator::Evaluate(float dt) {
  if (!Ready()) return;
  AnimatorRuntime& r = *rt_;
  if (r.targets_dirty) BindTargets();
  const CompiledController& cc = *r.cc;
  // A negative animator speed therefore holds playback still; only a state's own speed can run it
  // backwards.
  dt = std::max(0.0f, dt * speed);

  // Start from the rest pose; channels no clip animates keep what the object has now.
  r.result.values = r.defaults;
  // Setters take a whole property, so one that is animated only in part needs its other channels
  // filled with live values, or writing it would reset them to the rest pose.
  for (size_t i = 0; i < cc.properties.size(); ++i) {
    const auto& p = cc.properties[i];
    const auto& bp = r.props[i];
    if (!p.partial || !bp.bound || !bp.access.get) continue;
    bp.access.get(r.live);
    for (int c = 0; c < p.channels; ++c)
      if (!cc.covered[static_cast<size_t>(p.offset + c)]) r.result.values[static_cast<size_t>(p.offset + c)] = r.live[c];
  }

  for (size_t l = 0; l < r.layers.size(); ++l) {
    const CompiledLayer& cl = cc.layers[l];
    // For an override layer this points into the running result, which holds the layers below
    // until Combine adds this one.
    const float* neutral = cl.blending == LayerBlending::Additive ? cc.additive_neutral.data()
                                                                  : r.result.values.data();
    LayerStepper layer(r, l, neutral);
    layer.Step(dt);
    if (r.layers[l].current.state < 0) continue;
    layer.CollectEvents();
    // A layer with no weight has already stepped and collected its events, so its state machine
    // keeps going while its pose is skipped.
    if (r.layers[l].weight <= 0.0f) continue;
    layer.Sample(r.layer_pose);
    Combine(cc, r.result, r.layer_pose, r.layers[l].weight, cl.blending);
  }

  // Every layer saw this frame's triggers; the ones a transition used are spent now.
  for (int p : r.consumed) r.params[static_cast<size_t>(p)].b = false;
  r.consumed.clear();

  for (size_t i = 0; i < cc.properties.size(); ++i) {
    auto& bp = r.props[i];
    if (!bp.bound) continue;
    // Once the target is gone the property is unbound, and its setter is not called again unless
    // BindTargets finds a new target.
    if (bp.access.life && !bp.access.life->alive) {
      bp.bound = false;
      continue;
    }
    const auto& p = cc.properties[i];
    float* v = &r.result.values[static_cast<size_t>(p.offset)];
    if (p.blend == PropertyBlend::Quaternion) NormalizeQuat(v);
    bp.access.set(v);
  }

  if (r.fired.empty()) return;
  std::vector<AnimationEvent> events;
  events.reserve(r.fired.size());
  // Events are copied and the list is emptied before any listener runs, so a listener that changes
  // the animator does not disturb this loop.
  for (const AnimationEvent* e : r.fired) events.push_back(*e);
  r.fired.clear();
  for (const AnimationEvent& e : events)
    for (size_t i = 0; i < r.listeners.size(); ++i) {
      // The copy keeps the running callback alive if the list reallocates. The size is read again
      // each time round, so a listener added during the call also receives this event.
      auto listener = r.listeners[i];  // a listener may add listeners
      World::Invoke(*this, "AnimationEvent", [&] { listener(e); });
    }
}

// Each property is reset first, so one whose object or binding is not found stays unbound and is
// skipped on writing, while the rest still animate.
void Animator::BindTargets() {
  AnimatorRuntime& r = *rt_;
  const CompiledController& cc = *r.cc;
  r.targets_dirty = false;
  for (size_t i = 0; i < cc.properties.size(); ++i) {
    const auto& p = cc.properties[i];
    auto& bp = r.props[i];
    bp.bound = false;
    bp.access = {};
    Transform* target = transform().Find(p.path);
    if (!target) {
      WarnOnce("path:" + p.path, "there is no object '" + p.path + "' below it, though controller '" +
                                     controller->name() + "' animates " + p.type + "." + p.name +
                                     " there; that property is not animated");
      continue;
    }
    std::optional<PropertyAccess> access;
    if (p.binding->bind) access = p.binding->bind(target->gameObject(), p.name);
    if (!access || !access->set) {
      WarnOnce("bind:" + p.path + ":" + p.type + "." + p.name,
               "'" + target->gameObject().name + "' has no " + p.type + " property '" + p.name +
                   "' for controller '" + controller->name() + "'; that property is not animated");
      continue;
    }
    bp.access = std::move(*access);
    bp.bound = true;
    // The rest value is read only on the first successful bind, before this frame writes anything.
    // Reading it again on a later rebind would take an animated value for the rest pose.
    if (!bp.has_default) {
      if (bp.access.get) bp.access.get(&r.defaults[static_cast<size_t>(p.offset)]);
      bp.has_default = true;
    }
  }
}

// A cursor with no state gives a default-constructed result. For a blend, the reported length
// follows the current parameter value.
AnimatorStateInfo Animator::StateInfo(int layer, const detail::Cursor& cursor) const {
  if (cursor.state < 0) return {};
  const CompiledState& s = rt_->cc->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(cursor.state)];
  return {.name = s.name, .normalizedTime = static_cast<float>(cursor.time), .length = MotionLength(*rt_, s),
          .speed = s.speed, .loop = StateLoops(*rt_->cc, s)};
}

}  // namespace gz
