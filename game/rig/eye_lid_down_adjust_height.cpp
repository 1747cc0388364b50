/*
 * Copies the bone's world height in Update, so a bone moved later in the frame is followed one
 * frame behind.
 */
#include "game/rig/eye_lid_down_adjust_height.h"

#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"

namespace grimzel {

void EyeLidDown_AdjustHeight::Update() {
  gz::Transform& t = transform();
  const gz::Vec3 own = t.position();
  t.SetPosition({own.x, BoneParent->transform().position().y, own.z});
}

void EyeLidDown_AdjustHeight::RemapRefs(const gz::RefRemap& remap) { remap(BoneParent); }

}  // namespace grimzel
