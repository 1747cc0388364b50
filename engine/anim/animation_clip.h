#pragma once
// AnimationClip: content data — key-framed curves on properties of the objects below an
// animator, a length, a looping flag and optional events.
//
// Each curve animates one float: a channel of a property of a component on the object at a
// path relative to the animator's object ("" is that object itself, "Head/Jaw" a descendant).
// The (type, property) pair names a property binding (property_binding.h), for example
//
//   type                  property                   what it drives
//   "Transform"           "localPosition.x"          local position (x, y, z)
//   "Transform"           "localEulerAngles.y"       local rotation as Euler angles, degrees
//   "Transform"           "localRotation.w"          local rotation as a quaternion (x, y, z, w)
//   "Transform"           "localScale.z"             local scale
//   "GameObject"          "active"                   the active flag (above 0.5 is active)
//
//   "SkinnedMeshRenderer"  "blendShape.<shape>"       a blend-shape weight, 0–100
//   "Renderer"            "material.<name>.r"        a colour of the renderer's own material
//                                                    (also "MeshRenderer", "SkinnedMeshRenderer")
//
// and whatever other modules register (the UI: rect anchored position and scale).
//
//   auto wave = gz::AnimationClip::Make({.name = "wave", .loop = true});
//   wave->AnimateLocalEulerAngles("Arm", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 40}}, {1.0f, {0, 0, 0}}});
//   wave->AnimateActive("Arm/Sparkle", {{0.0f, false}, {0.4f, true}});
//
// Finish a clip before an animator first plays it: a controller resolves its clips once (and
// again only when the controller itself changes).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {

// One animated float.
struct CurveDef {
  std::string path;                // below the animator's object; "" for the object itself
  std::string type = "Transform";  // the component type name the property belongs to
  std::string property;            // "localPosition.y", "active", "blendShape.smile" ...
  std::vector<Keyframe> keys;
};

// A key of a property with several channels (or a flag); becomes one Keyframe per channel.
template <class T>
struct TypedKey {
  float time = 0.0f;
  T value{};
  Interpolation interpolation = Interpolation::Smooth;
};
using FloatKey = TypedKey<float>;
using Vec2Key = TypedKey<Vec2>;
using Vec3Key = TypedKey<Vec3>;
using QuatKey = TypedKey<Quat>;
using ColorKey = TypedKey<Color>;
using BoolKey = TypedKey<bool>;  // always held until the next key

// Named moments of a clip; an animator tells its listeners when playback passes them.
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string name;
  float float_value = 0.0f;
  int int_value = 0;
  std::string string_value;
};

struct AnimationClipDef {
  std::string name;
  float length = -1.0f;  // seconds; negative: the time of the last key
  bool loop = false;
};

class AnimationClip {
 public:
  struct Curve {
    std::string path, type, property;
    AnimationCurve curve;
  };

  explicit AnimationClip(AnimationClipDef def = {});
  static std::shared_ptr<AnimationClip> Make(AnimationClipDef def = {});

  // ---- Curves --------------------------------------------------------------------------
  void AddCurve(CurveDef def);
  void AnimateFloat(std::string path, std::string type, std::string property,
                    const std::vector<FloatKey>& keys);
  // Channels ".x", ".y" (".z", ".w") of a property.
  void AnimateVec2(std::string path, std::string type, std::string property,
                   const std::vector<Vec2Key>& keys);
  void AnimateVec3(std::string path, std::string type, std::string property,
                   const std::vector<Vec3Key>& keys);
  // Channels ".r", ".g", ".b", ".a" of a colour property.
  void AnimateColor(std::string path, std::string type, std::string property,
                    const std::vector<ColorKey>& keys);
  void AnimateLocalPosition(std::string path, const std::vector<Vec3Key>& keys);
  void AnimateLocalEulerAngles(std::string path, const std::vector<Vec3Key>& keys);
  // Quaternion channels; keys are made to take the short way round between neighbours.
  void AnimateLocalRotation(std::string path, const std::vector<QuatKey>& keys);
  void AnimateLocalScale(std::string path, const std::vector<Vec3Key>& keys);
  void AnimateActive(std::string path, const std::vector<BoolKey>& keys);
  // A skinned mesh's blend-shape weight (0–100), by shape name.
  void AnimateBlendShape(std::string path, std::string_view shape, const std::vector<FloatKey>& keys);
  // A colour of the renderer's own material ("_TintColor"); `renderer` names the component type.
  void AnimateMaterialColor(std::string path, std::string_view property, const std::vector<ColorKey>& keys,
                            std::string renderer = "Renderer");

  // ---- Events --------------------------------------------------------------------------
  void AddEvent(AnimationEvent event);

  // ---- Reading -------------------------------------------------------------------------
  const std::string& name() const { return name_; }
  // Seconds: the length given, else the last key's time (0 for a clip of single poses).
  float length() const;
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<Curve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace gz
