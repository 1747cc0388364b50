#pragma once
// The resolved form of an AnimatorController: names turned into indices, every animated
// property given a slot of channels in one flat array of floats, every clip curve pointed at
// its channel. Built once per change of the controller and shared by its animators.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/property_binding.h"

namespace gz::detail {

struct CompiledProperty {
  std::string path, type, name;  // target path, component type, property without channel
  const PropertyBindingDef* binding = nullptr;
  int offset = 0;    // first channel in the flat arrays
  int channels = 1;
  PropertyBlend blend = PropertyBlend::Linear;
  bool partial = false;  // some channel is animated by no clip: it keeps its live value
};

// A clip's bound curves, packed side by side so that sampling walks contiguous memory.
struct PackedCurve {
  int channel = 0;     // flat channel it writes
  int first = 0;       // its first time in `times` (and segment in `segments`)
  int key_count = 0;
  float first_value = 0.0f, last_value = 0.0f;
};

struct CompiledClip {
  const AnimationClip* clip = nullptr;
  float length = 0.0f;  // for sampling
  float timing_length = 1.0f;  // for normalised time: a zero-length pose counts as one second
  std::vector<PackedCurve> curves;
  std::vector<float> times;
  std::vector<AnimationCurve::Segment> segments;  // one slot per time; the last of each curve unused
};

struct CompiledMotion {
  int clip = -1;  // a single clip, or
  int parameter = -1;  // a blend by this float parameter of
  std::vector<std::pair<float, int>> children;  // (threshold, clip), by rising threshold
};

struct CompiledCondition {
  int parameter = -1;
  ParameterType type = ParameterType::Float;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct CompiledTransition {
  int from = -1;  // -1: any state
  int to = -1;
  std::vector<CompiledCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 0.0f;
  float duration = 0.0f;
  float offset = 0.0f;
  bool can_interrupt = false;
  bool to_self = false;
};

struct CompiledState {
  std::string name;
  CompiledMotion motion;
  float speed = 1.0f;
  int loop = -1;  // -1 each clip's flag, 0 never, 1 always
  std::vector<int> transitions;  // indices into the layer's transitions
};

struct CompiledLayer {
  std::string name;
  float weight = 1.0f;
  LayerBlending blending = LayerBlending::Override;
  int entry = -1;
  std::vector<CompiledState> states;
  std::vector<CompiledTransition> transitions;
  std::vector<int> any_state;  // indices into transitions
};

struct CompiledController {
  std::vector<ParameterDef> parameters;
  std::vector<CompiledProperty> properties;
  int channel_count = 0;
  std::vector<float> additive_neutral;  // zeros, with identity quaternions
  std::vector<uint8_t> covered;         // per channel: some clip animates it
  std::vector<CompiledClip> clips;
  std::vector<CompiledLayer> layers;
  int unresolved_curves = 0;  // curves no binding served when this was built
};

}  // namespace gz::detail
