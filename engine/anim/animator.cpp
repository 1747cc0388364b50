// The Animator's calls: parameters, states, restarting. The per-frame work is in
// animator_evaluate.cpp.

#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animator_system.h"
#include "engine/anim/detail/animator_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

namespace {
const char* TypeWord(ParameterType t) {
  switch (t) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

Animator::Animator() : rt_(std::make_unique<detail::AnimatorRuntime>()) {}

Animator::Animator(std::shared_ptr<AnimatorController> c) : Animator() { controller = std::move(c); }

// The copy gets an empty runtime, so parameter values, layer playback, issued warnings and event
// listeners stay with the original; listeners have to be added to the copy again.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      rt_(std::make_unique<detail::AnimatorRuntime>()) {}

Animator::~Animator() = default;

// ---- Life ------------------------------------------------------------------------------

void Animator::OnAttach() { world().GetSystem<AnimatorSystem>().Add(this); }

void Animator::OnDetach() {
  // A null result is accepted, so detaching also works in a world that has no AnimatorSystem.
  if (auto* system = world().FindSystem<AnimatorSystem>()) system->Remove(this);
}

void Animator::OnEnable() {
  // Reactivation restarts the state machine: content relies on it to replay an entry
  // animation ("deactivate and activate again").
  rt_->targets_dirty = true;
  // Without this check Restart would reach Ready and log the missing-controller warning merely
  // because the component was enabled.
  if (controller) Restart();
}

// The key, not the message, decides what counts as a repeat, so callers prefix it with the kind of
// problem. Neither Ready nor Restart clears the set, so a warning stays silenced even after
// another controller is assigned.
void Animator::WarnOnce(const std::string& key, const std::string& message) {
  if (!rt_->warned.insert(key).second) return;
  Log::Warning("Animator on '" + name() + "': " + message);
}

bool Animator::Ready() {
  detail::AnimatorRuntime& r = *rt_;
  if (!controller) {
    WarnOnce("controller", "it has no controller, so nothing plays; set Animator::controller");
    return false;
  }
  // The usual path, taken by nearly every call on the animator. The version is compared as well as
  // the pointer because a controller can be edited, or gain a property binding, while it is in
  // use.
  if (r.controller == controller && r.version == controller->version()) return true;
  r.controller = controller;
  r.version = controller->version();
  r.cc = controller->Compiled();
  const detail::CompiledController& cc = *r.cc;
  // Layer and property records are replaced outright, since their indices belong to the previous
  // compiled tables and mean nothing in the new ones.
  r.layers.assign(cc.layers.size(), {});
  r.props.assign(cc.properties.size(), {});
  r.defaults = cc.additive_neutral;  // zeros and identity rotations until read from the objects
  r.targets_dirty = true;
  // The poses are indexed by channel, so each must be as wide as the new channel count before
  // anything is written to it.
  for (auto* pose : {&r.result, &r.layer_pose, &r.other, &r.scratch}) pose->Resize(cc.channel_count);
  // Restart calls Ready again. That ends at once because r.controller and r.version already match,
  // so both must be assigned before this line.
  Restart();
  return true;
}

void Animator::Restart() {
  if (!Ready()) return;
  detail::AnimatorRuntime& r = *rt_;
  const detail::CompiledController& cc = *r.cc;
  // Rebuilt from the compiled definitions in the same order, so an index from FindParameter also
  // fits r.params.
  r.params.assign(cc.parameters.size(), {});
  for (size_t i = 0; i < cc.parameters.size(); ++i) {
    const ParameterDef& d = cc.parameters[i];
    // A trigger starts unset even if its definition has default_bool true; the type test lets only
    // Bool parameters take that default.
    r.params[i] = {d.default_float, d.default_int, d.default_bool && d.type == ParameterType::Bool};
  }
  r.consumed.clear();
  for (size_t l = 0; l < r.layers.size(); ++l) {
    detail::LayerPlayback& L = r.layers[l];
    // The entry is -1 for a layer without states, so code that uses current.state as an index has
    // to test for a negative value first, as IsInState does.
    L.current = {.state = cc.layers[l].entry};
    L.next = {};
    L.fade = L.fade_duration = 0.0f;
    L.from_snapshot = false;
    // Weights return to the controller's values too, so an earlier SetLayerWeight does not survive
    // a restart.
    L.weight = cc.layers[l].weight;
  }
}

void Animator::Rebind() {
  // Set here because Restart marks the targets for rebinding only when Ready finds a changed
  // controller. The flag stays set if there is no controller yet.
  rt_->targets_dirty = true;
  Restart();
}

// ---- Parameters ------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, ParameterType type, const char* call) {
  // Gives the index into rt_->params, or -1 after a warning, so callers must test it before
  // indexing. Ready runs first because the lookup uses the live controller while the index is
  // applied to the compiled copy, and the two must agree.
  if (!Ready()) return -1;
  const int p = controller->FindParameter(name);
  // Falling back to the requested type avoids indexing with -1; a missing parameter is then
  // reported by the p < 0 branch below.
  const ParameterType actual = p >= 0 ? rt_->cc->parameters[static_cast<size_t>(p)].type : type;
  if (p >= 0 && actual == type) return p;
  // Messages are built only here: SetFloat runs many times a frame.
  const std::string n(name);
  // The call name is part of the key for a wrong type but not for a missing name. SetFloat and
  // GetFloat on an int parameter warn once each, while on an unknown name they share a single
  // warning.
  const std::string what = std::string(call) + "(\"" + n + "\")";
  if (p < 0)
    WarnOnce("parameter:" + n, what + ": the controller '" + controller->name() +
                                   "' has no parameter of that name; the call does nothing");
  else
    WarnOnce("type:" + std::string(call) + ":" + n,
             what + ": '" + n + "' is a " + TypeWord(actual) + " parameter, not a " + TypeWord(type) +
                 "; the call does nothing");
  return -1;
}

void Animator::SetTrigger(std::string_view name) {
  // Triggers and bools share the field b; the type check in Parameter is what keeps SetBool and
  // GetBool away from triggers.
  if (int p = Parameter(name, ParameterType::Trigger, "SetTrigger"); p >= 0) rt_->params[static_cast<size_t>(p)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int p = Parameter(name, ParameterType::Trigger, "ResetTrigger"); p >= 0) rt_->params[static_cast<size_t>(p)].b = false;
}
bool Animator::GetTrigger(std::string_view name) {
  const int p = Parameter(name, ParameterType::Trigger, "GetTrigger");
  return p >= 0 && rt_->params[static_cast<size_t>(p)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  const int p = Parameter(name, ParameterType::Float, "SetFloat");
  if (p < 0) return;
  // A NaN would blend every clip of the parameter into NaN poses and stick there.
  if (!std::isfinite(value)) {
    WarnOnce("finite:" + std::string(name), "SetFloat(\"" + std::string(name) +
                                                "\") with a value that is not a finite number; the "
                                                "parameter keeps its value");
    return;
  }
  rt_->params[static_cast<size_t>(p)].f = value;
}
float Animator::GetFloat(std::string_view name) {
  const int p = Parameter(name, ParameterType::Float, "GetFloat");
  return p >= 0 ? rt_->params[static_cast<size_t>(p)].f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Parameter(name, ParameterType::Bool, "SetBool"); p >= 0) rt_->params[static_cast<size_t>(p)].b = value;
}
bool Animator::GetBool(std::string_view name) {
  const int p = Parameter(name, ParameterType::Bool, "GetBool");
  return p >= 0 && rt_->params[static_cast<size_t>(p)].b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int p = Parameter(name, ParameterType::Int, "SetInteger"); p >= 0) rt_->params[static_cast<size_t>(p)].i = value;
}
int Animator::GetInteger(std::string_view name) {
  const int p = Parameter(name, ParameterType::Int, "GetInteger");
  return p >= 0 ? rt_->params[static_cast<size_t>(p)].i : 0;
}

// ---- States ----------------------------------------------------------------------------

int Animator::Layer(int layer, const char* call) {
  if (!Ready()) return -1;
  if (layer >= 0 && layer < static_cast<int>(rt_->layers.size())) return layer;
  // The key leaves out the call, so only the first call to use a given bad layer number is named
  // in the log.
  WarnOnce("layer:" + std::to_string(layer),
           std::string(call) + ": the controller '" + controller->name() + "' has no layer " +
               std::to_string(layer) + " (it has " + std::to_string(rt_->layers.size()) +
               "); the call does nothing");
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int l = Layer(layer, "Play");
  if (l < 0) return;
  // The index is valid for the compiled states as well, because compiling keeps each layer's
  // states in definition order.
  const int s = controller->FindState(l, state);
  if (s < 0) {
    WarnOnce("state:" + std::to_string(l) + ":" + std::string(state),
             "Play(\"" + std::string(state) + "\", " + std::to_string(l) + "): the controller '" +
                 controller->name() + "' has no such state on that layer; the call does nothing");
    return;
  }
  if (!(normalizedTime >= 0.0f)) normalizedTime = 0.0f;  // NaN too
  detail::LayerPlayback& L = rt_->layers[static_cast<size_t>(l)];
  // Setting prev equal to time means the jump itself covers no stretch of the clip: a start at 0.5
  // stores 0.5 in both, not 0 and 0.5.
  L.current = {.state = s, .time = normalizedTime, .prev = normalizedTime};
  L.next = {};
  L.fade = L.fade_duration = 0.0f;
  L.from_snapshot = false;
}

bool Animator::IsInState(int layer, std::string_view state) {
  const int l = Layer(layer, "IsInState");
  if (l < 0) return false;
  const detail::CompiledLayer& cl = rt_->cc->layers[static_cast<size_t>(l)];
  const int current = rt_->layers[static_cast<size_t>(l)].current.state;
  // Comparing the running state's name first means the search through the layer's states happens
  // only when the answer is no, and then only to tell an unknown name from an inactive state.
  if (current >= 0 && cl.states[static_cast<size_t>(current)].name == state) return true;
  if (controller->FindState(l, state) < 0)
    WarnOnce("state:" + std::to_string(l) + ":" + std::string(state),
             "IsInState(" + std::to_string(l) + ", \"" + std::string(state) + "\"): the controller '" +
                 controller->name() + "' has no such state on that layer, so the answer is always no");
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  const int l = Layer(layer, "GetCurrentAnimatorStateInfo");
  if (l < 0) return {};
  return StateInfo(l, rt_->layers[static_cast<size_t>(l)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  const int l = Layer(layer, "GetNextAnimatorStateInfo");
  if (l < 0) return {};
  return StateInfo(l, rt_->layers[static_cast<size_t>(l)].next);
}

bool Animator::IsInTransition(int layer) {
  const int l = Layer(layer, "IsInTransition");
  // A negative state index in next stands for no cross-fade.
  return l >= 0 && rt_->layers[static_cast<size_t>(l)].next.state >= 0;
}

// Even this query goes through Ready, so it can compile the controller and restart playback; that
// is why it is not const.
int Animator::layerCount() { return Ready() ? static_cast<int>(rt_->layers.size()) : 0; }

void Animator::SetLayerWeight(int layer, float weight) {
  if (int l = Layer(layer, "SetLayerWeight"); l >= 0) rt_->layers[static_cast<size_t>(l)].weight = weight;
}

float Animator::GetLayerWeight(int layer) {
  const int l = Layer(layer, "GetLayerWeight");
  return l >= 0 ? rt_->layers[static_cast<size_t>(l)].weight : 0.0f;
}

// ---- Events ----------------------------------------------------------------------------

void Animator::AddEventListener(std::function<void(const AnimationEvent&)> listener) {
  // An empty std::function is dropped because calling one throws. Listeners are untouched by
  // Restart and by a change of controller.
  if (listener) rt_->listeners.push_back(std::move(listener));
}

}  // namespace gz
