/*
 * Collects parameters, layers, states and transitions by name, then resolves the names into
 * index-based tables for animators to run from. Parameters and states are checked as they are
 * added, while transitions are checked only on compiling, so they may name things defined later.
 * Accepted edits go through Changed(), and Compiled() rebuilds the tables when version() no longer
 * matches the cached result. Definition order is kept for parameters, layers and states, so an
 * index found here also fits the compiled tables.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/anim/detail/compiled_controller.h"
#include "engine/core/log.h"

namespace gz {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
  // Layer 0 exists from the start, so states can be added to it without AddLayer, and the first
  // AddLayer call returns 1.
  layers_.push_back({.def = {.name = "Base Layer"}});
}

AnimatorController::~AnimatorController() = default;

std::shared_ptr<AnimatorController> AnimatorController::Make(std::string name) {
  return std::make_shared<AnimatorController>(std::move(name));
}

// ---- Definition ------------------------------------------------------------------------

void AnimatorController::AddParameter(ParameterDef def) {
  // Lookups return the first match, so a second definition could never be reached by name. The
  // first one stands even if the types differ.
  if (FindParameter(def.name) >= 0) {
    Log::Warning("AnimatorController '" + name_ + "': parameter '" + def.name +
                 "' is defined twice; the second one is ignored");
    return;
  }
  parameters_.push_back(std::move(def));
  Changed();
}

void AnimatorController::AddFloat(std::string name, float default_value) {
  AddParameter({.name = std::move(name), .type = ParameterType::Float, .default_float = default_value});
}
void AnimatorController::AddInt(std::string name, int default_value) {
  AddParameter({.name = std::move(name), .type = ParameterType::Int, .default_int = default_value});
}
void AnimatorController::AddBool(std::string name, bool default_value) {
  AddParameter({.name = std::move(name), .type = ParameterType::Bool, .default_bool = default_value});
}
void AnimatorController::AddTrigger(std::string name) {
  AddParameter({.name = std::move(name), .type = ParameterType::Trigger});
}

int AnimatorController::AddLayer(LayerDef def) {
  layers_.push_back({.def = std::move(def)});
  Changed();
  return static_cast<int>(layers_.size()) - 1;
}

void AnimatorController::AddState(StateDef def) {
  // Has to precede the indexing below. FindState also returns -1 for a bad layer, so the duplicate
  // check alone would let one through.
  if (def.layer < 0 || def.layer >= static_cast<int>(layers_.size())) {
    Log::Warning("AnimatorController '" + name_ + "': state '" + def.name + "' names layer " +
                 std::to_string(def.layer) + ", which does not exist; add the layer first");
    return;
  }
  if (FindState(def.layer, def.name) >= 0) {
    Log::Warning("AnimatorController '" + name_ + "': state '" + def.name +
                 "' is defined twice on layer " + std::to_string(def.layer) + "; the second one is ignored");
    return;
  }
  layers_[static_cast<size_t>(def.layer)].states.push_back(std::move(def));
  Changed();
}

void AnimatorController::SetEntryState(std::string_view state, int layer) {
  const int index = FindState(layer, state);
  if (index < 0) {
    Log::Warning("AnimatorController '" + name_ + "': SetEntryState(\"" + std::string(state) +
                 "\", " + std::to_string(layer) + "): no such state; the entry is unchanged");
    return;
  }
  // A non-negative index from FindState also proves that the layer is in range. The state must
  // already have been added, so this call comes after AddState.
  layers_[static_cast<size_t>(layer)].entry = index;
  Changed();
}

void AnimatorController::AddTransition(TransitionDef def) {
  // Stored unchecked; CompileTransition validates it once all states and parameters are known.
  transitions_.push_back(std::move(def));
  Changed();
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---- Resolving -------------------------------------------------------------------------

namespace {

class Compiler {
 public:
  Compiler(const AnimatorController& c, detail::CompiledController& out) : c_(c), out_(out) {}

  void Run() {
    out_.parameters = c_.parameters();
    // Layers go before transitions, which attach themselves to compiled states, and both go before
    // the arrays below, which need the final channel count.
    for (const auto& layer : c_.layers()) CompileLayer(layer);
    for (const auto& t : c_.transitions()) CompileTransition(t);
    out_.additive_neutral.assign(static_cast<size_t>(out_.channel_count), 0.0f);
    out_.covered.assign(covered_.begin(), covered_.end());
    for (auto& p : out_.properties) {
      // The fourth channel of a quaternion is w, so the neutral value becomes the identity (0, 0,
      // 0, 1). For a rotation at offset 3, that sets channel 6.
      if (p.blend == PropertyBlend::Quaternion) out_.additive_neutral[static_cast<size_t>(p.offset + 3)] = 1.0f;
      // A property is partial when some of its channels have no curve in any compiled clip, as
      // when only x of a position is animated.
      for (int ch = 0; ch < p.channels; ++ch)
        if (!covered_[static_cast<size_t>(p.offset + ch)]) p.partial = true;
    }
  }

 private:
  void Warn(const std::string& what) {
    Log::Warning("AnimatorController '" + c_.name() + "': " + what);
  }

  // Returns the clip's index in out_.clips, or -1 for null. Clips are matched by pointer, so one
  // shared by several states is compiled once and its curves are warned about once.
  int Clip(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return -1;
    for (size_t i = 0; i < out_.clips.size(); ++i)
      if (out_.clips[i].clip == clip.get()) return static_cast<int>(i);
    // The compiled clip keeps a bare pointer; the shared_ptr in the state definition is what keeps
    // the clip alive.
    detail::CompiledClip cc{.clip = clip.get(), .length = clip->length()};
    // A single-pose clip has length 0, which cannot serve as a divisor; it is timed as if it
    // lasted one second, while length keeps the real value.
    cc.timing_length = cc.length > 1e-4f ? cc.length : 1.0f;
    for (const auto& curve : clip->curves()) {
      const int channel = Channel(*clip, curve);
      const AnimationCurve& ac = curve.curve;
      // Channel has already run by now, so even a curve without keys registers its property and
      // marks its channel as covered.
      if (channel < 0 || ac.empty()) continue;
      const int n = ac.keyCount();
      // All curves of a clip share one times array and one segments array, and first is where this
      // curve begins in both. It must be read before the inserts below.
      cc.curves.push_back({.channel = channel, .first = static_cast<int>(cc.times.size()), .key_count = n,
                           .first_value = ac.key(0).value, .last_value = ac.key(n - 1).value});
      cc.times.insert(cc.times.end(), ac.times().begin(), ac.times().end());
      cc.segments.insert(cc.segments.end(), ac.segments().begin(), ac.segments().end());
      // A curve of n keys has n - 1 segments, so one filler is added. After a 3-key curve the next
      // one then starts at 3 in both arrays; without the filler its segments would start at 2.
      cc.segments.push_back({});  // keeps segments aligned with times
    }
    out_.clips.push_back(std::move(cc));
    return static_cast<int>(out_.clips.size()) - 1;
  }

  int Channel(const AnimationClip& clip, const AnimationClip::Curve& curve) {
    auto match = MatchPropertyBinding(curve.type, curve.property);
    if (!match) {
      // This count is what makes version() watch for newly registered bindings.
      ++out_.unresolved_curves;
      Warn("clip '" + clip.name() + "' animates " + curve.type + "." + curve.property + " of '" +
           curve.path + "', which no property binding knows; that curve is ignored until one is "
           "registered (check the names)");
      return -1;
    }
    // Channels of one property share a slot because the key holds the matched name, not the
    // curve's full property string. The type is the curve's own, so "Renderer" and "MeshRenderer"
    // on the same path get separate slots.
    const auto key = std::make_tuple(curve.path, curve.type, match->name);
    auto it = slots_.find(key);
    if (it == slots_.end()) {
      const PropertyBindingDef& b = *match->binding;
      // The offset is taken before channel_count grows: a three-channel property at offset 0 puts
      // the next one at 3. A binding that lists no channels still takes up one.
      detail::CompiledProperty p{.path = curve.path, .type = curve.type, .name = match->name,
                                 .binding = &b, .offset = out_.channel_count,
                                 .channels = b.channels.empty() ? 1 : static_cast<int>(b.channels.size()),
                                 .blend = b.blend};
      out_.channel_count += p.channels;
      covered_.resize(static_cast<size_t>(out_.channel_count), false);
      it = slots_.emplace(key, static_cast<int>(out_.properties.size())).first;
      out_.properties.push_back(std::move(p));
    }
    const int channel = out_.properties[static_cast<size_t>(it->second)].offset + match->channel;
    covered_[static_cast<size_t>(channel)] = true;
    return channel;
  }

  int FloatParameter(const std::string& name, const std::string& state) {
    const int p = c_.FindParameter(name);
    if (p < 0 || c_.parameters()[static_cast<size_t>(p)].type != ParameterType::Float) {
      Warn("the blend of state '" + state + "' reads '" + name +
           "', which is not a float parameter; it blends as if the value were 0");
      return -1;
    }
    return p;
  }

  void CompileLayer(const AnimatorController::Layer& layer) {
    // An empty layer gets entry -1, since a stored entry of 0 would point at no state.
    detail::CompiledLayer cl{.name = layer.def.name, .weight = layer.def.weight,
                             .blending = layer.def.blending,
                             .entry = layer.states.empty() ? -1 : layer.entry};
    for (const StateDef& s : layer.states) {
      // The loop setting has three values: 1 and 0 are the state's own choice, and -1 means the
      // state leaves it unset.
      detail::CompiledState cs{.name = s.name, .speed = s.speed, .loop = s.loop ? (*s.loop ? 1 : 0) : -1};
      if (s.blend) {
        cs.motion.parameter = FloatParameter(s.blend->parameter, s.name);
        for (const BlendChild& child : s.blend->children) {
          const int clip = Clip(child.clip);
          // Children without a clip are dropped here, so the blend is made only of the remaining
          // thresholds.
          if (clip >= 0) cs.motion.children.emplace_back(child.threshold, clip);
        }
        // Children may be defined in any order; sorting puts neighbouring thresholds side by side,
        // and equal ones keep their definition order.
        std::stable_sort(cs.motion.children.begin(), cs.motion.children.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
      } else {
        cs.motion.clip = Clip(s.clip);
      }
      // Pushed even when the state has no clip; skipping one would shift later indices away from
      // those FindState returns.
      cl.states.push_back(std::move(cs));
    }
    out_.layers.push_back(std::move(cl));
  }

  void CompileTransition(const TransitionDef& t) {
    const std::string label = "transition " + t.from + " -> " + t.to;
    if (t.layer < 0 || t.layer >= static_cast<int>(out_.layers.size())) {
      Warn(label + " names layer " + std::to_string(t.layer) + ", which does not exist; ignored");
      return;
    }
    detail::CompiledLayer& layer = out_.layers[static_cast<size_t>(t.layer)];
    // A transition from any state has no single source, so its from stays -1 and the missing-state
    // test below skips that side.
    const bool any = t.from == kAnyState;
    const int from = any ? -1 : c_.FindState(t.layer, t.from);
    const int to = c_.FindState(t.layer, t.to);
    if ((!any && from < 0) || to < 0) {
      Warn(label + ": no state '" + (to < 0 ? t.to : t.from) + "' on layer " +
           std::to_string(t.layer) + "; the transition is ignored");
      return;
    }
    detail::CompiledTransition ct{.from = from, .to = to,
                                  .has_exit_time = t.exit_time.has_value(),
                                  .exit_time = t.exit_time.value_or(0.0f),
                                  .duration = std::max(0.0f, t.duration), .offset = t.offset,
                                  .can_interrupt = t.can_interrupt, .to_self = t.can_transition_to_self};
    for (const Condition& cond : t.conditions) {
      const int p = c_.FindParameter(cond.parameter);
      if (p < 0) {
        Warn(label + " tests '" + cond.parameter +
             "', which is not a parameter; the transition can never fire (add the parameter)");
        // The whole transition is dropped, not just this condition, because without it the
        // transition would fire more readily than defined.
        return;
      }
      const ParameterType type = c_.parameters()[static_cast<size_t>(p)].type;
      const bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
      const bool flag_mode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
      // If and IfNot go only with bools and triggers, and the remaining modes only with numbers. A
      // trigger accepts If alone: IfNot passes for a bool but is refused for a trigger, and If on
      // an int is refused too.
      if (flag != flag_mode || (type == ParameterType::Trigger && cond.mode == ConditionMode::IfNot)) {
        Warn(label + " tests '" + cond.parameter + "' in a way its type does not support; ignored");
        return;
      }
      ct.conditions.push_back({p, type, cond.mode, cond.threshold});
    }
    if (ct.conditions.empty() && !ct.has_exit_time) {
      // It would fire every frame; waiting for the end of the source is what such a
      // transition almost always means.
      Warn(label + " has neither conditions nor an exit time; it fires at the end of '" + t.from + "'");
      ct.has_exit_time = true;
      ct.exit_time = 1.0f;
    }
    const int index = static_cast<int>(layer.transitions.size());
    layer.transitions.push_back(std::move(ct));
    // Transitions are stored once per layer; these lists hold indices into that array, in
    // definition order.
    if (any) layer.any_state.push_back(index);
    else layer.states[static_cast<size_t>(from)].transitions.push_back(index);
  }

  const AnimatorController& c_;
  detail::CompiledController& out_;
  // Maps path, type and property name to an index in out_.properties.
  std::map<std::tuple<std::string, std::string, std::string>, int> slots_;
  // One flag per channel, grown together with channel_count and set once a curve drives that
  // channel.
  std::vector<bool> covered_;
};

}  // namespace

// Although const, this can advance the version. It does so only if the cached tables are current,
// some curve found no binding, and the set of bindings has changed since. The step makes the cache
// stale, so further calls add nothing until a rebuild: compiled at 7, it moves to 8 and stays
// there.
uint64_t AnimatorController::version() const {
  if (compiled_ && compiled_version_ == version_ && compiled_->unresolved_curves > 0 &&
      compiled_generation_ != detail::PropertyBindingGeneration()) {
    ++version_;  // a binding arrived that a curve may have been waiting for
  }
  return version_;
}

std::shared_ptr<const detail::CompiledController> AnimatorController::Compiled() const {
  if (!compiled_ || compiled_version_ != version()) {
    compiled_generation_ = detail::PropertyBindingGeneration();
    // Built as a new object, not in place, so animators that still hold the old tables keep a
    // consistent set until their next Ready.
    auto fresh = std::make_shared<detail::CompiledController>();
    Compiler(*this, *fresh).Run();
    compiled_ = std::move(fresh);
    compiled_version_ = version_;
  }
  return compiled_;
}

}  // namespace gz
