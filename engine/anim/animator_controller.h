#pragma once
// AnimatorController: content data for animators — parameters, layers of named states, and the
// transitions between them. One controller is shared by every animator that uses it; each
// animator keeps its own parameter values and playback.
//
//   auto c = gz::AnimatorController::Make("shower");
//   c->AddFloat("Blend");
//   c->AddTrigger("React");
//   c->AddState({.name = "hidden", .clip = hidden});            // first state: the entry state
//   c->AddState({.name = "shown", .blend = gz::BlendTree1D{
//                    .parameter = "Blend", .children = {{-1, swing_left}, {1, swing_right}}}});
//   c->AddTransition({.from = "hidden", .to = "shown",
//                     .conditions = {gz::Condition::Trigger("React")}, .duration = 0.2f});
//   c->AddTransition({.from = gz::kAnyState, .to = "hidden",
//                     .conditions = {gz::Condition::Trigger("Hide")}});
//
// Rules the runtime follows (animator.h has the calls):
//   - Each layer plays one state, or cross-fades from one to another over a duration in seconds.
//   - Per frame and layer at most one transition fires: any-state transitions first, then the
//     current state's, each in the order added; all its conditions must hold, and its exit time
//     (if it has one) must have been reached. A trigger stays set until a transition that names
//     it fires; every trigger such a transition names is then cleared.
//   - While a cross-fade runs, only transitions marked can_interrupt are considered (any-state
//     ones and those of the state being entered); one that fires fades on from the pose of the
//     moment.
//   - An any-state transition does not fire into the state already playing (or being entered)
//     unless it allows transitions to itself.
//   - A state plays a clip or a 1D blend of clips by a float parameter, at its speed. Its
//     normalised time is 0 at the start and 1 at the end of one cycle; it keeps growing while
//     the state loops. Clips that do not loop hold their last frame.
//   - Layers are mixed in order: an override layer moves what it animates towards its values by
//     its weight; an additive layer adds its values, times its weight, to those below (its
//     clips hold offsets).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace gz {

namespace detail {
struct CompiledController;
}

// ---- Parameters -------------------------------------------------------------------------
enum class ParameterType : unsigned char { Float, Int, Bool, Trigger };

struct ParameterDef {
  std::string name;
  ParameterType type = ParameterType::Float;
  float default_float = 0.0f;
  int default_int = 0;
  bool default_bool = false;
};

// ---- Layers -----------------------------------------------------------------------------
enum class LayerBlending : unsigned char { Override, Additive };

struct LayerDef {
  std::string name;
  float weight = 1.0f;
  LayerBlending blending = LayerBlending::Override;
};

// ---- States -----------------------------------------------------------------------------
struct BlendChild {
  float threshold = 0.0f;
  std::shared_ptr<const AnimationClip> clip;
};

// Mixes the two clips whose thresholds surround the parameter's value (clamped at the ends).
struct BlendTree1D {
  std::string parameter;  // a float parameter
  std::vector<BlendChild> children;
};

struct StateDef {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // the state plays this clip, or
  std::optional<BlendTree1D> blend;           // this blend of clips
  float speed = 1.0f;
  std::optional<bool> loop;  // unset: each clip's own flag
  int layer = 0;
};

// ---- Transitions ------------------------------------------------------------------------
// The source name of transitions that may fire from whatever state is playing.
inline constexpr const char* kAnyState = "Any State";

enum class ConditionMode : unsigned char {
  If,        // trigger set / bool true
  IfNot,     // bool false
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold (floats: approximately equal)
  NotEqual,  // int different from the threshold
};

struct Condition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;

  static Condition Trigger(std::string name) { return {std::move(name), ConditionMode::If}; }
  static Condition Bool(std::string name, bool value) {
    return {std::move(name), value ? ConditionMode::If : ConditionMode::IfNot};
  }
  static Condition Greater(std::string name, float v) { return {std::move(name), ConditionMode::Greater, v}; }
  static Condition Less(std::string name, float v) { return {std::move(name), ConditionMode::Less, v}; }
  static Condition IntEquals(std::string name, int v) {
    return {std::move(name), ConditionMode::Equals, static_cast<float>(v)};
  }
  static Condition IntNotEqual(std::string name, int v) {
    return {std::move(name), ConditionMode::NotEqual, static_cast<float>(v)};
  }
};

struct TransitionDef {
  std::string from;                   // a state's name, or kAnyState
  std::string to;
  std::vector<Condition> conditions;  // all must hold
  std::optional<float> exit_time;     // normalised time of the source from which it may fire
  float duration = 0.0f;              // cross-fade, seconds
  float offset = 0.0f;                // normalised time at which the destination starts
  bool can_interrupt = false;         // may fire while another cross-fade on the layer runs
  bool can_transition_to_self = false;  // any-state only: may restart the playing state
  int layer = 0;
};

// ---- The controller ---------------------------------------------------------------------
class AnimatorController {
 public:
  struct Layer {
    LayerDef def;
    std::vector<StateDef> states;
    int entry = 0;  // index into states
  };

  explicit AnimatorController(std::string name = "Controller");
  ~AnimatorController();
  static std::shared_ptr<AnimatorController> Make(std::string name = "Controller");

  // ---- Parameters (names are unique across types) ------------------------------------------
  void AddFloat(std::string name, float default_value = 0.0f);
  void AddInt(std::string name, int default_value = 0);
  void AddBool(std::string name, bool default_value = false);
  void AddTrigger(std::string name);

  // ---- Layers (layer 0, "Base Layer", always exists) ----------------------------------------
  // Returns the new layer's index.
  int AddLayer(LayerDef def);

  // ---- States and transitions -------------------------------------------------------------
  // The first state added to a layer is its entry state.
  void AddState(StateDef def);
  void SetEntryState(std::string_view state, int layer = 0);
  // Names are resolved when the controller is first used, so states may come later.
  void AddTransition(TransitionDef def);

  // ---- Reading -------------------------------------------------------------------------
  const std::string& name() const { return name_; }
  const std::vector<ParameterDef>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  const std::vector<TransitionDef>& transitions() const { return transitions_; }
  int FindParameter(std::string_view name) const;           // -1 when absent
  int FindState(int layer, std::string_view name) const;    // -1 when absent
  // Grows with every change (and when a binding its clips were missing is registered);
  // animators rebind and restart when it moves.
  uint64_t version() const;

  // Engine: the resolved form the runtime plays from, rebuilt after a change. Holders keep
  // theirs alive until they see the new version.
  std::shared_ptr<const detail::CompiledController> Compiled() const;

 private:
  void AddParameter(ParameterDef def);
  void Changed() { ++version_; }

  std::string name_;
  std::vector<ParameterDef> parameters_;
  std::vector<Layer> layers_;
  std::vector<TransitionDef> transitions_;
  mutable uint64_t version_ = 1;
  mutable std::shared_ptr<const detail::CompiledController> compiled_;
  mutable uint64_t compiled_version_ = 0;
  mutable uint64_t compiled_generation_ = 0;  // of the binding registry when compiled
};

}  // namespace gz
