/*
 * Lets one finger pick a handle and drag it across the screen at a fixed depth. On the first frame
 * of a touch, Pick casts a ray and stores the handle, its depth and its offset from the finger;
 * later frames of the same touch reuse these to place it. A touch count other than one ends the
 * drag, while another gesture's start position suspends the whole update. After the drag step, the
 * mouth groups are switched to suit the current mode and the last picked handle.
 */
#include "game/rig/drag_system.h"

#include <optional>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/new_grimace_system.h"
#include "game/rig/rig_common.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

// ---- Mouth groups -------------------------------------------------------------------------------

void DragSystem::EnableAllMouth() {
  Mouth->SetActive(true);
  Smile->SetActive(true);
  Grin->SetActive(true);
  Zigzag->SetActive(true);
}

void DragSystem::ShowOnly(const gz::Ref<gz::GameObject>& group) {
  // Groups are told apart by the address of the member, not by the object it refers to, so the
  // argument has to be one of these four members itself; a copy would match none and switch them
  // all off.
  for (const gz::Ref<gz::GameObject>* g : {&Mouth, &Smile, &Grin, &Zigzag})
    (*g)->SetActive(g == &group);
}

void DragSystem::EnableMouth01() { ShowOnly(Mouth); }
void DragSystem::EnableMouth02() { ShowOnly(Smile); }
void DragSystem::EnableMouth03() { ShowOnly(Grin); }
void DragSystem::EnableMouth04() { ShowOnly(Zigzag); }

// ---- Per frame ----------------------------------------------------------------------------------

bool DragSystem::AnotherGestureOwnsFinger() const {
  // Each of these systems signals a gesture by a start position other than zero, so zero stands
  // for idle.
  GameManagerScript& manager = *Sc_GameManager;
  return manager.Sc_AnimationManager->OriginPos != gz::Vec3::Zero() ||
         manager.Sc_EyeController->V3_InitialPos != gz::Vec3::Zero() ||
         manager.Sc_MouthSystem->V3_StartPos != gz::Vec3::Zero();
}

void DragSystem::Update() {
  if (AnotherGestureOwnsFinger()) return;  // a drag in progress freezes, it does not end

  const gz::Input& in = input();
  if (in.touchCount() != 1) {
    dragging = false;
    return;
  }
  const gz::Touch& touch = in.GetTouch(0);
  if (touch.phase == gz::TouchPhase::Began) Pick(touch.position);

  if (dragging) {
    if (touch.phase == gz::TouchPhase::Moved) {
      const gz::Vec2 p = in.PointerPosition();
      const gz::Vec3 w = rig::MainCamera(world()).ScreenToWorldPoint({p.x, p.y, dist}) + offset;
      // A point absurdly far off screen can overflow the unprojection; the handle then stays.
      if (rig::IsFinite(w)) toDrag->SetPosition(w);
    }
    if (touch.phase == gz::TouchPhase::Ended || touch.phase == gz::TouchPhase::Cancelled)
      dragging = false;
  }
  ShowMouthGroups();
}

void DragSystem::Pick(gz::Vec2 screen) {
  const gz::Camera& camera = rig::MainCamera(world());
  const std::optional<gz::RaycastHit> hit =
      gz::Physics::Raycast(world(), camera.ScreenPointToRay({screen.x, screen.y, 0.0f}),
                           gz::kInfiniteDistance, HandlesLayer);
  // The nearest hit decides: a "NoDrag" object in front shields whatever lies behind it.
  if (!hit || hit->gameObject->CompareTag("NoDrag")) return;

  Sc_GameManager->Sc_AnimationManager->B_StopSwipe = true;  // this finger is not a swipe
  gz::Transform& picked = hit->gameObject->transform();
  toDrag = picked;
  // Not cleared when the drag ends: the look-target code of the rig controllers and
  // ShowMouthGroups go on using it until the next successful pick.
  LastController = hit->gameObject;
  dist = hit->distance;
  const gz::Vec3 w = camera.ScreenToWorldPoint({screen.x, screen.y, dist});
  // Keeps the handle from jumping to the finger. If the press unprojects to x = 2 and the handle
  // sits at 2.1, the offset is 0.1, and a finger moved to 3 puts the handle at 3.1. Update must
  // unproject with the same dist for this to hold.
  offset = picked.position() - w;
  dragging = true;
}

void DragSystem::ShowMouthGroups() {
  if (AllEnabled) {
    EnableAllMouth();
    return;
  }
  gz::GameObject* last = LastController.Get();
  if (!last) return;
  if (last != MouthHandle.Get() && last != SmileHandle.Get() && last != GrinHandle.Get() &&
      last != ZigzagHandle.Get())
    return;
  // The mode decides which group shows, not which of the four handles was picked; a mode outside 1
  // to 4 leaves the groups as they are.
  switch (MouthMode) {
    case 1:
      EnableMouth01();
      break;
    case 2:
      EnableMouth02();
      break;
    case 3:
      EnableMouth03();
      break;
    case 4:
      EnableMouth04();
      break;
    default:
      break;
  }
}

void DragSystem::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_GameManager);
  remap(toDrag);
  remap(LastController);
  remap(MouthHandle);
  remap(SmileHandle);
  remap(GrinHandle);
  remap(ZigzagHandle);
  remap(Mouth);
  remap(Smile);
  remap(Grin);
  remap(Zigzag);
}

}  // namespace grimzel
