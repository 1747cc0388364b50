/*
 * Animates the eyelids, the gaze and a dragged pupil, mostly with short tweens of local positions.
 * OnEnable starts two routines that renew themselves, one for blinks and one for glances, while
 * Update turns presses into pupil drags and has held lids pulled shut. V3_InitialPos links Update
 * to PupilDrag: the drag lives while it is non-zero. Closing frees the lid handles from their
 * boxes and only a completed opening puts them back, so the two belong together.
 */
#include "game/rig/eye_controller_script.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "game/rig/bone_controller.h"
#include "game/rig/rig_common.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// A blink waits this same time before reopening: with a shorter wait, OpenEye would kill the
// closing tweens before the lids met. A blink thus takes about 0.2 seconds, 0.1 each way.
constexpr float kLidTime = 0.1f;
constexpr float kGlanceTime = 0.15f;
// Distance from the camera at which a finger off the eyeball is taken, to find the rim point
// nearest to it.
constexpr float kRimProbeDepth = 9.5f;

Bone_controller& LidController(const gz::Ref<gz::GameObject>& lid) {
  if (auto* c = lid->GetComponent<Bone_controller>()) return *c;
  throw gz::MissingReferenceError("Eyelid handle '" + lid->name + "' carries no Bone_controller");
}

}  // namespace

// 0 is makeup, 1 grimace, 2 and above hair and pose. Each call reads it afresh through the
// manager.
int EyeControllerScript::Workshop() const {
  return Sc_Manager->Sc_AnimationManager->ActualWorkshop;
}

// ---- Life ---------------------------------------------------------------------------------------

void EyeControllerScript::OnEnable() {
  StartCoroutine(DoBlink(), "DoBlink");
  StartCoroutine(DoLook(), "DoLook");
  gz::World& w = world();
  gz::GameObject* left = w.Find("Left_Eye_Collider");
  gz::GameObject* right = w.Find("Right_Eye_Collider");
  // Both colliders must be in the scene by now: PupilDrag aims at one of them when the finger
  // leaves the eyeball.
  T_LeftEyeball = left ? &left->transform() : nullptr;
  T_RightEyeball = right ? &right->transform() : nullptr;
}

void EyeControllerScript::Update() {
  if (EyesClosed && !EyesClosing) CheckEyelid();

  const gz::Input& in = input();
  if (in.PointerDown() && Workshop() == 1) {
    V3_InitialPos = gz::Vec3(in.PointerPosition(), 0.0f);
    const gz::Camera& camera = rig::MainCamera(world());
    const std::optional<gz::RaycastHit> hit = gz::Physics::Raycast(
        world(), camera.ScreenPointToRay(V3_InitialPos), gz::kInfiniteDistance, HandlesLayer);
    if (!hit) {
      // Back to idle at once, so a press beside the eyes leaves the finger free for other
      // gestures.
      V3_InitialPos = gz::Vec3::Zero();
    } else if (hit->gameObject->CompareTag("pupil")) {
      T_PupilSelected = &hit->gameObject->transform();
      StartCoroutine(PupilDrag(), "PupilDrag");
    }
    // Any other hit keeps V3_InitialPos: the finger belongs to the eyes until it lifts, so no
    // handle is dragged by this press.
  }
  if (in.PointerUp()) {
    V3_InitialPos = gz::Vec3::Zero();
    T_PupilSelected = nullptr;
  }
}

// The look target stays in its box; z is clamped along but never alone causes a write.
void EyeControllerScript::LateUpdate() {
  gz::Transform& t = transform();
  const gz::Vec3 p = t.localPosition();
  const gz::Vec3 c = rig::ClampToBox(p, {{minX, minY, minZ}, {maxX, maxY, maxZ}});
  if (!gz::Approximately(c.x, p.x) || !gz::Approximately(c.y, p.y)) t.SetLocalPosition(c);
}

// ---- Eyelids ------------------------------------------------------------------------------------

void EyeControllerScript::CloseEye(bool blink) {
  SetClamp();  // the closed lids lie outside their handles' boxes
  EyesClosed = true;
  gz::Tweens& tweens = world().tweens();
  // This must come before the blink's own tween below, which bears the same id. It also cancels a
  // blink's pending reopening, so CloseEye(false) during a blink leaves the eyes shut.
  tweens.Kill("OpenEye");
  const gz::TweenDef close{.duration = kLidTime, .id = "CloseEye"};
  tweens.MoveLocal(L_eye_bot->transform(), {0.0f, bot_Y, 0.0f}, close);
  tweens.MoveLocal(L_eye_top->transform(), {0.0f, top_Y, 0.0f}, close);
  tweens.MoveLocal(R_eye_bot->transform(), {0.0f, bot_Y, 0.0f}, close);
  tweens.MoveLocal(R_eye_top->transform(), {0.0f, top_Y, 0.0f}, close);
  if (blink) {
    // A tween that moves nothing new, only to reopen the eyes once they are shut.
    gz::Ref<EyeControllerScript> self(this);
    tweens.MoveLocal(R_eye_top->transform(), {0.0f, top_Y, 0.0f},
                     {.duration = kLidTime, .id = "OpenEye", .on_complete = [self] {
                        if (EyeControllerScript* s = self.Get()) s->OpenEye();
                      }});
  }
}

void EyeControllerScript::OpenEye() {
  gz::Tweens& tweens = world().tweens();
  tweens.Kill("CloseEye");
  // Cleared before the lids move, or Update would have CheckEyelid pull them shut again on their
  // way.
  EyesClosed = false;
  // The makeup workshop shows the face neutral, whatever grimace was saved.
  const bool neutral = Workshop() == 0;
  const gz::TweenDef open{.duration = kLidTime, .id = "OpenEye"};
  tweens.MoveLocal(L_eye_bot->transform(), neutral ? gz::Vec3::Zero() : LB_start, open);
  tweens.MoveLocal(L_eye_top->transform(), neutral ? gz::Vec3::Zero() : LT_start, open);
  tweens.MoveLocal(R_eye_bot->transform(), neutral ? gz::Vec3::Zero() : RB_start, open);
  gz::Ref<EyeControllerScript> self(this);
  gz::TweenDef last = open;
  // The boxes return only once the lids are back, since clamping earlier would make them jump. One
  // completion serves all four, as the tweens start together and last equally long.
  last.on_complete = [self] {
    if (EyeControllerScript* s = self.Get()) s->ResetClamp();
  };
  tweens.MoveLocal(R_eye_top->transform(), neutral ? gz::Vec3::Zero() : RT_start, last);
}

void EyeControllerScript::Blink() {
  // Eyes held closed are left alone, because CloseEye(true) would reopen them.
  if (!EyesClosed) CloseEye(true);
}

void EyeControllerScript::SetEyelidClamps(bool clamped) {
  LidController(L_eye_bot).isClamped = clamped;
  LidController(L_eye_top).isClamped = clamped;
  LidController(R_eye_bot).isClamped = clamped;
  LidController(R_eye_top).isClamped = clamped;
}

void EyeControllerScript::SetClamp() { SetEyelidClamps(false); }
void EyeControllerScript::ResetClamp() { SetEyelidClamps(true); }

// Takes the handles as they stand, so call it with the eyes open: saved while shut, the closed
// heights would become the pose that OpenEye returns to.
void EyeControllerScript::SaveEyepos() {
  LB_start = L_eye_bot->transform().localPosition();
  LT_start = L_eye_top->transform().localPosition();
  RB_start = R_eye_bot->transform().localPosition();
  RT_start = R_eye_top->transform().localPosition();
}

void EyeControllerScript::ResetEyepos() {
  LB_start = gz::Vec3::Zero();
  LT_start = gz::Vec3::Zero();
  RB_start = gz::Vec3::Zero();
  RT_start = gz::Vec3::Zero();
}

void EyeControllerScript::CheckEyelid() {
  struct Lid {
    const gz::Ref<gz::GameObject>* handle;
    float closed_y;
  };
  const Lid lids[] = {
      {&L_eye_bot, bot_Y}, {&L_eye_top, top_Y}, {&R_eye_bot, bot_Y}, {&R_eye_top, top_Y}};
  gz::Ref<EyeControllerScript> self(this);
  for (const Lid& lid : lids) {
    gz::Transform& t = (*lid.handle)->transform();
    // A lid nearer than 0.5 to its neutral height counts as opened: one at 0.2 is sent back to its
    // closed height, one at -0.7 is left. The closed heights must therefore lie at least 0.5 from
    // zero, or shut lids would get a new tween every frame.
    if (std::fabs(t.localPosition().y) >= 0.5f) continue;
    world().tweens().MoveLocal(t, {0.0f, lid.closed_y, 0.0f},
                               {.duration = kLidTime, .id = "CloseEye", .on_complete = [self] {
                                  if (EyeControllerScript* s = self.Get()) s->EyesClosing = false;
                                }});
  }
}

// ---- Glances and pupils -------------------------------------------------------------------------

void EyeControllerScript::RandomLook() {
  // Only the glance is skipped; DoLook keeps renewing itself, so glances resume once this is set
  // again.
  if (!CanLook) return;
  const float r = gz::Random::Value();
  // A draw of 0.05 or less brings the gaze back to the centre; the others pick a point up to 0.1
  // from it on x and y.
  if (r <= 0.05f) {
    world().tweens().MoveLocal(transform(), gz::Vec3::Zero(), {.duration = kGlanceTime});
    return;
  }
  const float u = gz::Random::Range(-0.1f, 0.1f);
  const float v = gz::Random::Range(-0.1f, 0.1f);
  world().tweens().MoveLocal(transform(), {u, v, 0.0f},
                             {.duration = kGlanceTime, .ease = gz::Ease::OutQuad});
}

gz::Routine EyeControllerScript::DoLook() {
  co_await gz::WaitForSeconds{gz::Random::Range(0.15f, 2.0f)};
  RandomLook();
  StartCoroutine(DoLook(), "DoLook");
}

gz::Routine EyeControllerScript::DoBlink() {
  co_await gz::WaitForSeconds{gz::Random::Range(1.0f, 9.0f)};
  // Only the hair and pose workshops blink: makeup and grimace keep the eyes still to work on.
  if (!EyesClosed && Workshop() >= 2) CloseEye(true);
  StartCoroutine(DoBlink(), "DoBlink");
}

// Selects no pupil and sets no start point: without V3_InitialPos the routine ends at once, and
// without T_PupilSelected it only waits.
void EyeControllerScript::PupilDragInitialisation() { StartCoroutine(PupilDrag(), "PupilDrag"); }

gz::Routine EyeControllerScript::PupilDrag() {
  while (V3_InitialPos != gz::Vec3::Zero()) {
    co_await gz::WaitForEndOfFrame{};
    // Tested again because the release may have come during the wait; the pupil then stays where
    // the last frame put it.
    if (V3_InitialPos == gz::Vec3::Zero()) break;
    gz::Transform* pupil = T_PupilSelected.Get();
    if (!pupil) continue;

    const gz::Vec2 p = input().PointerPosition();
    const gz::Camera& camera = rig::MainCamera(world());
    const std::optional<gz::RaycastHit> hit = gz::Physics::Raycast(
        world(), camera.ScreenPointToRay({p.x, p.y, 0.0f}), gz::kInfiniteDistance, EyeLayer);
    if (hit) {
      pupil->SetPosition(hit->point + gz::Vec3(0.0f, 0.0f, -1.0f));
      continue;
    }
    // Off the eyeball: the rim point nearest the finger, seen from the finger's point.
    const bool right = !pupil->gameObject().name.empty() && pupil->gameObject().name[0] == 'R';
    // The first letter of the pupil's name picks the eyeball: a capital R the right one, anything
    // else the left.
    const gz::Transform& eyeball = right ? *T_RightEyeball : *T_LeftEyeball;
    const gz::Vec3 from = camera.ScreenToWorldPoint({p.x, p.y, kRimProbeDepth});
    const std::optional<gz::RaycastHit> rim = gz::Physics::Raycast(
        world(), gz::Ray(from, eyeball.position() - from), gz::kInfiniteDistance, EyeLayer);
    // If this ray misses too, the pupil keeps its place for the frame.
    if (rim) pupil->SetPosition(rim->point);
  }
}

void EyeControllerScript::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_Manager);
  remap(L_eye_bot);
  remap(L_eye_top);
  remap(R_eye_bot);
  remap(R_eye_top);
  remap(DebugSphere);
  remap(T_PupilSelected);
  remap(T_LeftEyeball);
  remap(T_RightEyeball);
}

}  // namespace grimzel
