#pragma once
// AnimatorSystem: runs every animator in the frame's animation phase (step 7: after tweens,
// before LateUpdate), in the order the animators were created. Animators join it themselves
// when attached; a world makes it on first use.
//
//   world.GetSystem<gz::AnimatorSystem>().animatorCount();

#include <vector>

#include "engine/core/system.h"

namespace gz {

class Animator;
class World;

class AnimatorSystem final : public System {
 public:
  AnimatorSystem() = default;
  explicit AnimatorSystem(World&) {}

  // ---- The frame -------------------------------------------------------------------------
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::Animate); }
  // Evaluates each animator that is enabled on an active object with the frame's scaled time.
  void Run(FramePhase phase, World& world) override;

  // ---- Membership (Animator calls these) ---------------------------------------------------
  void Add(Animator* animator);
  void Remove(Animator* animator);
  int animatorCount() const;

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> joining_;  // attached while the list is being walked
  bool running_ = false;
  bool has_holes_ = false;
};

}  // namespace gz
