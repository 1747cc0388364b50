/*
 * Adds the drag proxy's local offset to a remembered controller position at each fixed step,
 * relying on DragSystem to move the proxy and to say which one is held.
 */
#include "game/rig/constraint_handler.h"

#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/rig/drag_system.h"
#include "game/rig/rig_common.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

void ConstraintHandler::Start() { rig::SetMeshVisible(gameObject(), false); }

bool ConstraintHandler::IsBeingDragged(const GameManagerScript& manager) const {
  // The dragging flag alone is not enough: DragSystem::Update returns early while another gesture
  // is active and can leave it set after the finger lifts.
  if (input().touchCount() != 1) return false;
  const DragSystem& drag = *manager.Sc_DragSystem;
  return drag.dragging && drag.toDrag.Get() == &transform();
}

void ConstraintHandler::FixedUpdate() {
  const GameManagerScript& manager = rig::ManagerOnMainCamera(world());
  rig::SetMeshVisible(gameObject(), manager.ShowHandles);
  if (!manager.canModify) return;

  gz::Transform& controller = Controller->transform();
  gz::Transform& handle = transform();
  if (!IsBeingDragged(manager)) {
    // With the handle at zero, the sum below returns the controller's own x and y, so resting
    // leaves them unchanged.
    handle.SetLocalPosition(gz::Vec3::Zero());
    StartPos = controller.localPosition();
  }
  // A handle carried off to no number moves nothing; its controller keeps its place.
  if (!rig::IsFinite(handle.localPosition())) handle.SetLocalPosition(gz::Vec3::Zero());
  const gz::Vec3 h = handle.localPosition();
  controller.SetLocalPosition({StartPos.x + h.x, StartPos.y + h.y, 0.0f});
}

void ConstraintHandler::RemapRefs(const gz::RefRemap& remap) { remap(Controller); }

}  // namespace grimzel
