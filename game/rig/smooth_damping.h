#pragma once
// SmoothDamping: turns its object towards another object's rotation, a little each frame, so it
// approaches it exponentially (faster with a higher damping).

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace grimzel {

class SmoothDamping : public gz::Behaviour {
  GZ_COMPONENT(SmoothDamping)
  SmoothDamping() = default;
  SmoothDamping(const SmoothDamping&) = default;

  gz::Ref<gz::Transform> target;
  float damping = 0.0f;  // per second; frame time x damping is the share of the way each frame
  GZ_FIELDS(target, damping)

  void Update() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
