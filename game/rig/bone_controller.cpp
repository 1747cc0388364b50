#include "game/rig/bone_controller.h"

#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "game/rig/constraint_handler.h"
#include "game/rig/drag_system.h"
#include "game/rig/rig_common.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

namespace {
constexpr float kSpringBackTime = 0.35f;
constexpr float kLookGlideTime = 0.15f;
constexpr float kKeyStep = 0.01f;
// Degrees an eyelid bone tilts per unit of handle height, and an ear bone rolls per unit of the
// aim rotation's z.
constexpr float kEyelidTilt = -100.0f;
constexpr float kEarRoll = 50.0f;
}  // namespace

// ---- Boxes --------------------------------------------------------------------------------------

gz::Vec3 Bone_controller::HardClamp(gz::Vec3 p) const {
  if (!isNose) return rig::ClampToBox(p, {{minX, minY, minZ}, {maxX, maxY, maxZ}});
  // The nose stretches further than it rests; the upper x and z bounds are max - min, which is
  // twice the bound for a box symmetric about zero.
  return rig::ClampToBox(p, {{2 * minX, 2 * minY, 2 * minZ}, {maxX - minX, 2 * maxY, maxZ - minZ}});
}

gz::Vec3 Bone_controller::SoftClamp(gz::Vec3 p) const {
  const float lo_y = isNose ? minY - minY / 5 : minY;
  const float hi_y = isNose ? maxY - maxY / 5 : maxY;
  return rig::ClampToBox(
      p, {{minX - minX / 5, lo_y, minZ - minZ / 5}, {maxX + minX / 5, hi_y, maxZ + minZ / 5}});
}

// ---- Per frame ----------------------------------------------------------------------------------

void Bone_controller::LateUpdate() {
  GameManagerScript& manager = rig::ManagerOnMainCamera(world());
  gz::Transform& t = transform();

  // 1. Locked handles cannot be picked.
  if (auto* collider = GetComponent<gz::Collider>()) collider->SetEnabled(manager.canModify);
  rig::SetMeshVisible(gameObject(), manager.ShowHandles);

  // 2. Hard box.
  if (isClamped) {
    const gz::Vec3 p = t.localPosition();
    const gz::Vec3 c = HardClamp(p);
    if (rig::AnyAxisDiffers(c, p)) t.SetLocalPosition(c);
  }

  // 3. Spring-back, unless exactly one finger may be holding the handle.
  if (isClamped && input().touchCount() != 1) {
    const gz::Vec3 q = t.localPosition();
    const gz::Vec3 s = SoftClamp(q);
    if (rig::AnyAxisDiffers(s, q)) {
      isClamped = false;  // neither clamped against nor restarted while it springs
      gz::Ref<Bone_controller> self(this);
      world().tweens().MoveLocal(
          t, s, {.duration = kSpringBackTime, .ease = gz::Ease::OutElastic, .on_complete = [self] {
                   if (Bone_controller* b = self.Get()) b->Clamped();
                 }});
    }
  }

  MoveBone();                     // 4
  FollowWithLookTarget(manager);  // 5

  if (!manager.canModify) return;                                                    // 6
  KeyboardContoller();                                                               // 7
  rig::StepManipulationSound(LastPoints, SoundLauched, t.localPosition(), SoundID);  // 8
}

void Bone_controller::MoveBone() {
  gz::Transform& b = bone->transform();
  if (!rotation) {
    b.SetPosition(transform().position());
    return;
  }
  if (EyeLid) {
    b.SetLocalRotation(gz::Quat::Euler(kEyelidTilt * transform().localPosition().y, 0.0f, 0.0f));
    return;
  }
  const gz::Quat aim = gz::Quat::LookRotation(offset_obj->transform().position() - b.position());
  // The ears keep only a roll: their x and y angles are the previous frame's quaternion x and y
  // taken as degrees, so they stay below one degree.
  if (LeftEar) {
    const gz::Quat r = b.localRotation();
    b.SetLocalRotation(gz::Quat::Euler(r.x, r.y, -kEarRoll * aim.z));
  }
  if (RightEar) {
    const gz::Quat r = b.localRotation();
    b.SetLocalRotation(gz::Quat::Euler(r.x, r.y, kEarRoll * aim.z));
  }
  if (!LeftEar && !RightEar) b.SetRotation(aim);
}

// The eyes look at the handle being manipulated: the one picked last, or the one the picked
// drag proxy moves (gliding there on the press, following afterwards).
void Bone_controller::FollowWithLookTarget(GameManagerScript& manager) {
  gz::GameObject* last = manager.Sc_DragSystem->LastController.Get();
  const gz::Vec3 here = transform().position();
  if (last == &gameObject()) manager.LookTarget->transform().SetPosition(here);

  // No last pick, or one that is no drag proxy: nothing more, and no error.
  if (!last) return;
  const auto* handler = last->GetComponent<ConstraintHandler>();
  if (!handler || handler->Controller.Get() != &gameObject()) return;

  if (input().PointerDown()) {
    MovingEyes = true;
    gz::Ref<Bone_controller> self(this);
    world().tweens().Move(manager.LookTarget->transform(), here,
                          {.duration = kLookGlideTime, .on_complete = [self] {
                             if (Bone_controller* b = self.Get()) b->SetMoveEyes();
                           }});
  }
  if (!MovingEyes) manager.LookTarget->transform().SetPosition(here);
}

// ---- Operations ---------------------------------------------------------------------------------

void Bone_controller::Clamped() { isClamped = true; }

void Bone_controller::SetMoveEyes() { MovingEyes = false; }

bool Bone_controller::CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck) {
  return rig::AllTheSame(ListToCheck);
}

void Bone_controller::KeyboardContoller() {
  const gz::Input& in = input();
  gz::Transform& t = transform();
  const auto nudge = [&](gz::Key key, gz::Vec3 step) {
    if (in.KeyHeld(key)) t.SetLocalPosition(t.localPosition() + step);
  };
  const gz::Vec3 up{0.0f, kKeyStep, 0.0f};
  const gz::Vec3 right{kKeyStep, 0.0f, 0.0f};
  // The up and down key of each handle, for ControllerID 7 to 12.
  struct Pair {
    gz::Key up, down;
  };
  static constexpr Pair kLidKeys[] = {{gz::Key::S, gz::Key::X}, {gz::Key::D, gz::Key::C},
                                      {gz::Key::F, gz::Key::V}, {gz::Key::G, gz::Key::B},
                                      {gz::Key::H, gz::Key::N}, {gz::Key::J, gz::Key::Comma}};
  if (ControllerID == 6) {
    nudge(gz::Key::Z, right);
    nudge(gz::Key::A, -right);
    nudge(gz::Key::Q, up);
    nudge(gz::Key::W, -up);
  } else if (ControllerID >= 7 && ControllerID <= 12) {
    const Pair& keys = kLidKeys[ControllerID - 7];
    nudge(keys.up, up);
    nudge(keys.down, -up);
  }
}

void Bone_controller::RemapRefs(const gz::RefRemap& remap) {
  remap(bone);
  remap(offset_obj);
}

}  // namespace grimzel
