/*
 * Turns the controller's local position into two animator values once per late update. The
 * position is read and clamped first, then a spring-back may start, the look target follows, and
 * the animator is written; the developer keys come last, so a nudge reaches the animator one frame
 * later, after the next clamp. Two flags tie the frames to the tweens: isClamped is off while the
 * spring-back runs and MovingEyes is on while the look target glides, and each tween's completion
 * callback sets its flag back.
 */
#include "game/rig/constraint_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "game/rig/constraint_handler.h"
#include "game/rig/drag_system.h"
#include "game/rig/rig_common.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

namespace {
constexpr float kSpringBackTime = 0.35f;
constexpr float kLookGlideTime = 0.15f;
constexpr float kKeyStep = 0.01f;
}  // namespace

ConstraintController::Parameters ConstraintController::ParametersOf(int mouth_mode) {
  switch (mouth_mode) {
    case 1:
      return {"mouth_x", "mouth_y"};
    case 2:
      return {"smile_x", "smile_y"};
    case 3:
      return {"grin_x", "grin_y"};
    case 4:
      return {"zigzag_x", "zigzag_y"};
    case 5:
      return {"eyebrow_x", "eyebrow_y"};
    default:
      return {nullptr, nullptr};
  }
}

void ConstraintController::Start() {
  rig::SetMeshVisible(gameObject(), false);
  // The flag defaults to false and is not among the registered fields, so until this runs
  // LateUpdate neither clamps nor springs back.
  isClamped = true;
}

void ConstraintController::LateUpdate() {
  GameManagerScript& manager = rig::ManagerOnMainCamera(world());
  gz::Transform& t = transform();

  // 1. Nothing shows it again: the controller stays invisible once the face was locked.
  if (!manager.canModify) rig::SetMeshVisible(gameObject(), false);

  // 2. Hard box; the animator gets the clamped values when this moved the controller.
  const gz::Vec3 p = t.localPosition();
  float x = p.x;
  float y = p.y;
  const gz::Vec3 c = rig::ClampToBox(p, {{minX, minY, minZ}, {maxX, maxY, maxZ}});
  if (isClamped && rig::AnyAxisDiffers(c, p)) {
    t.SetLocalPosition(c);
    x = c.x;
    y = c.y;
  }

  // 3. Spring-back into the soft box once no single finger can be holding it.
  if (isClamped && input().touchCount() != 1) {
    // Read again because the hard clamp may just have moved the controller. With a box of [-1, 1]
    // in x, a controller left at 1.4 is first set to 1, which the animator gets this frame, and
    // then springs to 1 - 1/10 = 0.9.
    const gz::Vec3 q = t.localPosition();
    const gz::Vec3 s = rig::ClampToBox(q, {{minX - minX / 10, minY - minY / 10, minZ - minZ / 10},
                                           {maxX - maxX / 10, maxY - maxY / 10, maxZ + minZ / 10}});
    if (rig::AnyAxisDiffers(s, q)) {
      // Cleared before the tween starts, or the next frame would start another one. It also keeps
      // the hard box from cutting off the elastic overshoot, which therefore reaches the animator
      // unclamped.
      isClamped = false;
      gz::Ref<ConstraintController> self(this);
      world().tweens().MoveLocal(
          t, s, {.duration = kSpringBackTime, .ease = gz::Ease::OutElastic, .on_complete = [self] {
                   // The controller may be gone when the tween completes, so the callback goes
                   // through the reference and does nothing if that yields null.
                   if (ConstraintController* cc = self.Get()) cc->Clamped();
                 }});
    }
  }

  FollowWithLookTarget(manager);  // 4

  // 5. Animator.
  const Parameters names = ParametersOf(MouthMode);
  // ParametersOf gives both names or neither, so testing x covers y as well.
  if (names.x) {
    Bramko_anim->SetFloat(names.x, x);
    Bramko_anim->SetFloat(names.y, y);
  }

  if (!manager.canModify || SoundID == -1) return;                                   // 6
  ApplyDeveloperKeys();                                                              // 7
  rig::StepManipulationSound(LastPoints, SoundLauched, t.localPosition(), SoundID);  // 8
}

// A controller is never picked itself; its drag proxy is.
void ConstraintController::FollowWithLookTarget(GameManagerScript& manager) {
  gz::GameObject* last = manager.Sc_DragSystem->LastController.Get();
  if (!last) return;
  const auto* handler = last->GetComponent<ConstraintHandler>();
  // The test is on the last picked proxy, not on a running drag, so the look target keeps
  // following after release, through the spring-back too, until another handle is picked.
  if (!handler || handler->Controller.Get() != &gameObject()) return;

  const gz::Vec3 here = transform().position();
  if (input().PointerDown()) {
    MovingEyes = true;
    gz::Ref<ConstraintController> self(this);
    world().tweens().Move(manager.LookTarget->transform(), here,
                          {.duration = kLookGlideTime, .on_complete = [self] {
                             if (ConstraintController* cc = self.Get()) cc->SetMoveEyes();
                           }});
  }
  // Held back during the glide; writing the position here as well would make the look target jump
  // at once.
  if (!MovingEyes) manager.LookTarget->transform().SetPosition(here);
}

// R and E move x, Y and T move y, on every constraint controller at once.
void ConstraintController::ApplyDeveloperKeys() {
  const gz::Input& in = input();
  gz::Transform& t = transform();
  const auto nudge = [&](gz::Key key, gz::Vec3 step) {
    if (in.KeyHeld(key)) t.SetLocalPosition(t.localPosition() + step);
  };
  nudge(gz::Key::R, {kKeyStep, 0.0f, 0.0f});
  nudge(gz::Key::E, {-kKeyStep, 0.0f, 0.0f});
  nudge(gz::Key::Y, {0.0f, kKeyStep, 0.0f});
  nudge(gz::Key::T, {0.0f, -kKeyStep, 0.0f});
}

void ConstraintController::Clamped() { isClamped = true; }

void ConstraintController::SetMoveEyes() { MovingEyes = false; }

bool ConstraintController::CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck) {
  return rig::AllTheSame(ListToCheck);
}

void ConstraintController::RemapRefs(const gz::RefRemap& remap) { remap(Bramko_anim); }

}  // namespace grimzel
