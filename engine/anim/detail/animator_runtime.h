#pragma once
// An animator's private state: its parameter values, the playback of each layer, the objects
// it found, and the buffers it mixes poses in. Poses are flat float arrays laid out by the
// compiled controller, with a mask of the channels a motion animated.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/detail/compiled_controller.h"
#include "engine/anim/property_binding.h"

namespace gz::detail {

struct Pose {
  std::vector<float> values;
  std::vector<uint8_t> mask;  // 1: the motion animated this channel
  void Resize(int channels) {
    values.assign(static_cast<size_t>(channels), 0.0f);
    mask.assign(static_cast<size_t>(channels), 0);
  }
  void ClearMask() { std::fill(mask.begin(), mask.end(), uint8_t{0}); }
};

struct ParameterValue {
  float f = 0.0f;
  int i = 0;
  bool b = false;  // bools and triggers
};

// Where one state is in its playback.
struct Cursor {
  int state = -1;
  // Normalised, in double: a looping state's time grows by a cycle a loop, and in float a
  // frame's step would be lost in it after a day of idling (the character's breath stutters,
  // then stops).
  double time = 0.0;
  double prev = 0.0;  // before this frame's advance
  bool fresh = true;      // not sampled yet: the next advance keeps `time` (Play, restart)
  bool inclusive = true;  // events exactly at `prev` fire too (the state has just begun)
};

struct LayerPlayback {
  Cursor current;  // the state being left while a cross-fade runs
  Cursor next;     // state -1 when no cross-fade runs
  float fade = 0.0f, fade_duration = 0.0f;
  bool from_snapshot = false;  // an interrupted cross-fade: fading out of a frozen pose
  Pose snapshot;
  float weight = 1.0f;
};

struct BoundProperty {
  PropertyAccess access;
  bool bound = false;
  bool has_default = false;
};

struct AnimatorRuntime {
  // What the runtime was built from.
  std::shared_ptr<AnimatorController> controller;
  uint64_t version = 0;
  std::shared_ptr<const CompiledController> cc;

  std::vector<ParameterValue> params;
  std::vector<LayerPlayback> layers;
  std::vector<int> consumed;  // triggers to clear at the end of this evaluation

  std::vector<BoundProperty> props;
  std::vector<float> defaults;  // rest values, read when first bound
  bool targets_dirty = true;

  Pose result, layer_pose, other, scratch;
  float live[kMaxPropertyChannels] = {};

  std::vector<const AnimationEvent*> fired;
  std::vector<std::function<void(const AnimationEvent&)>> listeners;
  std::unordered_set<std::string> warned;
};

}  // namespace gz::detail
