#include "game/workshop/camera_system.h"

#include "engine/core/ref_remap.h"

namespace grimzel {

void CameraSystem::SetHeadPosition() { StartCoroutine(MeasureHead(), "MeasureHead"); }

gz::Routine CameraSystem::MeasureHead() {
  co_await gz::WaitForSeconds{0.1f};
  HeadDifference = HeadParent->position() - V3_HeadOrigin;
}

void CameraSystem::RemapRefs(const gz::RefRemap& remap) { remap(HeadParent); }

}  // namespace grimzel
