#pragma once
// ShowerNozzle: keeps a 3D object (the water jet and the wash spheres' spawn point) behind the
// shower head that the child moves on the canvas. The shower head lives in the UI, drawn by the
// UI camera over the scene; the water must pour in the scene, so after each frame's updates
// this object goes to the point the main camera sees under the nozzle, at a fixed depth beside
// the character's head.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Camera;
class Transform;
}  // namespace gz

namespace grimzel {

class ShowerNozzle : public gz::Behaviour {
  GZ_COMPONENT(ShowerNozzle)
  ShowerNozzle() = default;
  ShowerNozzle(const ShowerNozzle&) = default;

  gz::Ref<gz::Transform> Nozzle;    // the point on the UI shower head the water leaves from
  gz::Ref<gz::Camera> NozzleCamera;  // the camera that draws it (the UI camera)
  float Depth = 9.0f;               // from the main camera
  GZ_FIELDS(Nozzle, NozzleCamera, Depth)

  // Puts this object under the nozzle now; false (and it stays) when a camera is missing.
  bool Follow();
  void LateUpdate() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
