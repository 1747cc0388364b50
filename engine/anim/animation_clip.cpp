/*
 * Stores an animation as a flat list of single-number curves, each addressed by object path,
 * component type and property name. The typed methods split their keys into one curve per channel
 * and all end in AddCurve, which appends without looking for an earlier curve on the same
 * property. Events are kept in a separate list ordered by time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace gz {

namespace {
// The index here is also the component index, so the order must stay x, y, z, w; shorter vectors
// just stop earlier.
constexpr const char* kVecChannels[4] = {".x", ".y", ".z", ".w"};
constexpr const char* kColorChannels[4] = {".r", ".g", ".b", ".a"};

// Takes one component out of every key through get. Time and interpolation are copied unchanged,
// so the channels of one value stay in step.
template <class T, class Get>
std::vector<Keyframe> Channel(const std::vector<TypedKey<T>>& keys, Get get) {
  std::vector<Keyframe> out;
  out.reserve(keys.size());
  for (const auto& k : keys) out.push_back({.time = k.time, .value = get(k.value), .interpolation = k.interpolation});
  return out;
}
}  // namespace

AnimationClip::AnimationClip(AnimationClipDef def)
    : name_(std::move(def.name)), length_(def.length), loop_(def.loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Make(AnimationClipDef def) {
  return std::make_shared<AnimationClip>(std::move(def));
}

// A negative stored length means none was given, and the latest key time is used: curves ending at
// 0.3 and 0.5 give 0.5. It is worked out on each call, so curves added later count. Events do not
// extend it, and a clip without curves has length 0.
float AnimationClip::length() const {
  if (length_ >= 0.0f) return length_;
  float last = 0.0f;
  for (const Curve& c : curves_) last = std::max(last, c.curve.lastTime());
  return last;
}

void AnimationClip::AddCurve(CurveDef def) {
  curves_.push_back({std::move(def.path), std::move(def.type), std::move(def.property),
                     AnimationCurve(std::move(def.keys))});
}

void AnimationClip::AnimateFloat(std::string path, std::string type, std::string property,
                                 const std::vector<FloatKey>& keys) {
  AddCurve({std::move(path), std::move(type), std::move(property),
            Channel(keys, [](float v) { return v; })});
}

void AnimationClip::AnimateVec2(std::string path, std::string type, std::string property,
                                const std::vector<Vec2Key>& keys) {
  // Path and type are copied rather than moved, since every pass needs them again.
  for (int c = 0; c < 2; ++c)
    AddCurve({path, type, property + kVecChannels[c], Channel(keys, [c](Vec2 v) { return v[c]; })});
}

void AnimationClip::AnimateVec3(std::string path, std::string type, std::string property,
                                const std::vector<Vec3Key>& keys) {
  for (int c = 0; c < 3; ++c)
    AddCurve({path, type, property + kVecChannels[c], Channel(keys, [c](Vec3 v) { return v[c]; })});
}

void AnimationClip::AnimateColor(std::string path, std::string type, std::string property,
                                 const std::vector<ColorKey>& keys) {
  const auto get = [](Color col, int c) { return c == 0 ? col.r : c == 1 ? col.g : c == 2 ? col.b : col.a; };
  for (int c = 0; c < 4; ++c)
    AddCurve({path, type, property + kColorChannels[c],
              Channel(keys, [&get, c](Color v) { return get(v, c); })});
}

void AnimationClip::AnimateLocalPosition(std::string path, const std::vector<Vec3Key>& keys) {
  AnimateVec3(std::move(path), "Transform", "localPosition", keys);
}

// Angles are interpolated as plain numbers, so keys at 350 and 10 degrees turn back through 180
// instead of taking the short 20 degree way. AnimateLocalRotation takes the short way.
void AnimationClip::AnimateLocalEulerAngles(std::string path, const std::vector<Vec3Key>& keys) {
  AnimateVec3(std::move(path), "Transform", "localEulerAngles", keys);
}

void AnimationClip::AnimateLocalRotation(std::string path, const std::vector<QuatKey>& keys) {
  // q and -q are the same rotation; per-channel curves between them would pass through zero.
  std::vector<QuatKey> aligned = keys;
  // Each key is compared with its neighbour after that one may have been flipped, so a sign change
  // carries along the whole row. The first key sets the sign: (0, 0, 0, 1) followed by (0, 0, 0,
  // -1) becomes two equal keys.
  for (size_t i = 1; i < aligned.size(); ++i) {
    Quat& q = aligned[i].value;
    if (Quat::Dot(aligned[i - 1].value, q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  }
  const auto get = [](Quat q, int c) { return c == 0 ? q.x : c == 1 ? q.y : c == 2 ? q.z : q.w; };
  for (int c = 0; c < 4; ++c)
    AddCurve({path, "Transform", std::string("localRotation") + kVecChannels[c],
              Channel(aligned, [&get, c](Quat v) { return get(v, c); })});
}

void AnimationClip::AnimateLocalScale(std::string path, const std::vector<Vec3Key>& keys) {
  AnimateVec3(std::move(path), "Transform", "localScale", keys);
}

void AnimationClip::AnimateActive(std::string path, const std::vector<BoolKey>& keys) {
  std::vector<Keyframe> out;
  out.reserve(keys.size());
  // Constant interpolation holds each value until the next key, so no fraction between off and on
  // appears.
  for (const auto& k : keys)
    out.push_back({.time = k.time, .value = k.value ? 1.0f : 0.0f, .interpolation = Interpolation::Constant});
  AddCurve({std::move(path), "GameObject", "active", std::move(out)});
}

void AnimationClip::AnimateBlendShape(std::string path, std::string_view shape,
                                      const std::vector<FloatKey>& keys) {
  AnimateFloat(std::move(path), "SkinnedMeshRenderer", "blendShape." + std::string(shape), keys);
}

// The renderer's type name fills the curve's type. A property "_Color" becomes four curves,
// "material._Color.r" to "material._Color.a".
void AnimationClip::AnimateMaterialColor(std::string path, std::string_view property,
                                         const std::vector<ColorKey>& keys, std::string renderer) {
  AnimateColor(std::move(path), std::move(renderer), "material." + std::string(property), keys);
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // The search relies on the list already being in time order, which inserting here preserves.
  // Taking the upper bound puts an event after those with the same time, so equal times keep the
  // order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

}  // namespace gz
