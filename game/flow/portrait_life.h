#pragma once
// PortraitLife: keeps a character's portrait alive where no face rig runs (the character
// selection): its eyes glance about now and then and its eyelids blink. It turns the bones the
// workshop's rig would turn, about the rest pose they had when the portrait started.

#include <array>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {
class Transform;
}

namespace grimzel {

class PortraitLife : public gz::Behaviour {
  GZ_COMPONENT(PortraitLife)
  PortraitLife() = default;
  PortraitLife(const PortraitLife&) = default;

  std::array<gz::Ref<gz::Transform>, 2> Eyes;       // the eye bones, left and right
  std::array<gz::Ref<gz::Transform>, 2> UpperLids;  // the upper lids' bones
  std::array<gz::Ref<gz::Transform>, 2> LowerLids;  // the lower lids' bones
  float GlanceDegrees = 14.0f;                      // how far a glance turns the eyes
  GZ_FIELDS(GlanceDegrees)

  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  std::array<gz::Quat, 2> eye_rest_{}, upper_rest_{}, lower_rest_{};
  gz::Vec2 look_{}, look_target_{};
  float next_glance_ = 0.0f;
  float next_blink_ = 0.0f;
  float blink_ = -1.0f;  // seconds into a blink; negative between blinks
};

}  // namespace grimzel
