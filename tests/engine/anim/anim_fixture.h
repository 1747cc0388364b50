#pragma once
// A small rig for animator tests: an object "Rig" with the animator and a child "Bone" whose
// local position the clips drive, stepped at 1/8 s so normalised times stay exact in floats.

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "tests/support/harness.h"

namespace gz::test {

inline constexpr float kStep = 0.125f;

// Bone's local x from `from` to `to` over `length` seconds, in a straight line.
inline std::shared_ptr<AnimationClip> RampClip(std::string name, float from, float to, float length = 1.0f,
                                               bool loop = false, std::string path = "Bone") {
  auto clip = AnimationClip::Make({.name = std::move(name), .length = length, .loop = loop});
  clip->AnimateFloat(std::move(path), "Transform", "localPosition.x",
                     {{0.0f, from, Interpolation::Linear}, {length, to, Interpolation::Linear}});
  return clip;
}

// Bone's local x held at one value.
inline std::shared_ptr<AnimationClip> PoseClip(std::string name, float x, std::string path = "Bone") {
  return RampClip(std::move(name), x, x, 1.0f, false, std::move(path));
}

class AnimRig {
 public:
  explicit AnimRig(std::shared_ptr<AnimatorController> controller) : h(kStep) {
    h.Build([&](Scene& s) {
      rig = &s.CreateObject("Rig");
      bone = &s.CreateObject("Bone", rig);
      animator = &rig->AddComponent<Animator>(std::move(controller));
    });
  }
  float x() const { return bone->transform().localPosition().x; }

  Harness h;
  GameObject* rig = nullptr;
  GameObject* bone = nullptr;
  Animator* animator = nullptr;
};

}  // namespace gz::test
