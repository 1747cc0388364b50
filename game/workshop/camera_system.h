#pragma once
// CameraSystem: the camera rig of the workshop scene. The navigator tells it where to go ("go
// start", "go end", "go selfie") as workshops open and close, and asks it to measure the head
// once the pose workshop has closed.
//
// FIXME: moving the camera along `way` comes with the camera rig; this holds the request and
// measures the head offset.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace grimzel {

class CameraSystem : public gz::Behaviour {
  GZ_COMPONENT(CameraSystem)
  CameraSystem() = default;
  CameraSystem(const CameraSystem&) = default;

  std::string way = "go start";
  gz::Ref<gz::Transform> HeadParent;
  gz::Vec3 V3_HeadOrigin;
  gz::Vec3 HeadDifference;
  GZ_FIELDS(way, HeadParent, V3_HeadOrigin, HeadDifference)

  // Measures the head's offset from its origin 0.1 s later, once the pose has settled.
  void SetHeadPosition();

  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  gz::Routine MeasureHead();
};

}  // namespace grimzel
