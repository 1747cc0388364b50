/*
 * Hides the handle's mesh at start, then pulls its local position back into the box in every late
 * update, writing the transform only when clamping changed an axis.
 */
#include "game/rig/eye_controller.h"

#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "game/rig/rig_common.h"

namespace grimzel {

void EyeController::Start() { rig::SetMeshVisible(gameObject(), false); }

void EyeController::LateUpdate() {
  gz::Transform& t = transform();
  const gz::Vec3 p = t.localPosition();
  const gz::Vec3 c = rig::ClampToBox(p, {{minX, minY, minZ}, {maxX, maxY, maxZ}});
  if (rig::AnyAxisDiffers(c, p)) t.SetLocalPosition(c);
}

void EyeController::Clamped() { isClamped = true; }

void EyeController::RemapRefs(const gz::RefRemap& remap) {
  remap(Eye);
  remap(Pupil);
  remap(ParentHandler);
  remap(Debug);
}

}  // namespace grimzel
