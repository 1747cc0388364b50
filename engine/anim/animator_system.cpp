/*
 * Walks the registered animators once a frame and evaluates those that are active and enabled.
 * Membership may change during the walk: Add then fills a second list, and Remove leaves null
 * slots. Run settles both afterwards, so the walked vector neither grows nor shifts under its
 * index.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace gz {

void AnimatorSystem::Add(Animator* animator) {
  (running_ ? joining_ : animators_).push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
  for (auto* list : {&animators_, &joining_})
    for (Animator*& a : *list)
      if (a == animator) {
        a = nullptr;
        has_holes_ = true;
      }
}

int AnimatorSystem::animatorCount() const {
  const auto live = [](const std::vector<Animator*>& v) {
    return std::count_if(v.begin(), v.end(), [](const Animator* a) { return a != nullptr; });
  };
  return static_cast<int>(live(animators_) + live(joining_));
}

void AnimatorSystem::Run(FramePhase, World& world) {
  const float dt = world.time().deltaTime;
  running_ = true;
  // Indexed: an animator's event listener may attach or remove animators.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    World::Invoke(*a, "Animate", [a, dt] { a->Evaluate(dt); });
  }
  running_ = false;
  // Compacting both lists before the merge keeps a joiner that was removed during the same walk
  // from entering animators_ as a null slot.
  if (has_holes_) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    joining_.erase(std::remove(joining_.begin(), joining_.end(), nullptr), joining_.end());
    has_holes_ = false;
  }
  animators_.insert(animators_.end(), joining_.begin(), joining_.end());
  joining_.clear();
}

}  // namespace gz
