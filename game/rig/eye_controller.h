#pragma once
// EyeController: an eye handle. It is never drawn and keeps itself inside its box every frame
// after animation; the whole-face moves read the box for random eye positions.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace grimzel {

class EyeController : public gz::Behaviour {
  GZ_COMPONENT(EyeController)
  EyeController() = default;
  EyeController(const EyeController&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<gz::GameObject> Eye;
  gz::Ref<gz::GameObject> Pupil;
  gz::Ref<gz::GameObject> ParentHandler;
  float rotationSpeed = 0.0f;
  uint32_t EyeLayer = 0;
  // The handle's box in local space.
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  gz::Ref<gz::GameObject> Debug;
  GZ_FIELDS(Eye, Pupil, ParentHandler, rotationSpeed, EyeLayer, minX, maxX, minY, maxY, minZ, maxZ,
            Debug)

  void Clamped();

  void Start() override;
  void LateUpdate() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  bool isClamped = true;
};

}  // namespace grimzel
