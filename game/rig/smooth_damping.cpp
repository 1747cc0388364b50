/*
 * Slerps the rotation part of the way to the target's each frame.
 */
#include "game/rig/smooth_damping.h"

#include <algorithm>

#include "engine/core/ref_remap.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"

namespace grimzel {

void SmoothDamping::Update() {
  gz::Transform& t = transform();
  // Damping 20 over 0.1 s gives 2, cut to 1: the whole way.
  const float share = std::min(time().deltaTime * damping, 1.0f);
  t.SetRotation(gz::Quat::Slerp(t.rotation(), target->rotation(), share));
}

void SmoothDamping::RemapRefs(const gz::RefRemap& remap) { remap(target); }

}  // namespace grimzel
