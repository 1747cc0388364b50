#pragma once
// EyeLidDown_AdjustHeight: keeps its object at the height of a bone, in world space, leaving
// its own x and z alone.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace grimzel {

class EyeLidDown_AdjustHeight : public gz::Behaviour {
  GZ_COMPONENT(EyeLidDown_AdjustHeight)
  EyeLidDown_AdjustHeight() = default;
  EyeLidDown_AdjustHeight(const EyeLidDown_AdjustHeight&) = default;

  gz::Ref<gz::GameObject> BoneParent;
  GZ_FIELDS(BoneParent)

  void Update() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
