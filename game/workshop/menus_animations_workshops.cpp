// MenusAnimationsManager: the listeners of the ten workshop events, and what each workshop
// switches on and off as it opens and closes.
//
// Every tool springs with the same tween: AnimationTime long, OutElastic (amplitude 0.9), after a
// random delay of up to a quarter of AnimationTime so the tools arrive a little out of step. An
// opening tool is activated when its tween starts playing; a closing tool is deactivated when its
// tween completes. Each event kills the opposite event's tweens first, so a workshop reopened
// while its tools are still leaving sends them back from where they are, and stays active.

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/media/material.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/paint/choose_brush.h"
#include "game/paint/hair_system_script.h"
#include "game/paint/mouse_painter.h"
#include "game/photo/background_script.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/rig/eye_controller_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/camera_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
// Indices into kTools: each workshop's tools are consecutive.
constexpr int kMakeupTools = 0, kGrimaceTools = 5, kHairTools = 9, kPoseTools = 11;
// The same slot as kPoseTools: the first pose tool, named on its own because the selfie listeners
// move it without the pose table.
constexpr int kPoseBackground = 11;

// The eye handles' sphere colliders: on the controller itself, or on the pupil handle under it.
void SetEyeCollidersEnabled(GameManagerScript& manager, bool enabled) {
  // A missing eye, or one with no collider in either place, is skipped. The controller's own
  // collider wins; the child is searched only when there is none.
  for (gz::GameObject* eye : {manager.L_Eye.Get(), manager.R_Eye.Get()}) {
    if (!eye) continue;
    gz::SphereCollider* collider = eye->GetComponent<gz::SphereCollider>();
    if (!collider) collider = eye->GetComponentInChildren<gz::SphereCollider>(true);
    if (collider) collider->SetEnabled(enabled);
  }
}
}  // namespace

using M = MenusAnimationsManager;
// The order must match the tool indices above and the loop counts in AddWorkshopListeners: 5
// makeup tools from 0, 4 grimace from 5, 2 hair from 9 and 2 pose from 11, 13 in all. The same
// index picks a tool's entry in rest_. The second value is the direction a tool leaves in, in
// units of AnimationDistance, so {-1, 0} lowers x by one distance and keeps y.
const std::array<M::Tool, 13> M::kTools = {{
    {&M::RT_Makeup_Lamp, {+1, +1}},
    {&M::RT_Makeup_Erase, {-1, 0}},
    {&M::RT_Makeup_EraseAll, {-1, +1}},
    {&M::RT_Makeup_Brush, {+1, 0}},
    {&M::RT_Makeup_Table, {0, -1}},
    {&M::RT_Grimace_EraseAll, {-1, +1}},
    {&M::RT_Grimace_Random, {0, +1}},
    {&M::RT_Grimace_Help, {+1, +1}},
    {&M::RT_Grimace_Faces, {0, -1}},
    {&M::RT_Hair_Paint, {0, -1}},
    {&M::RT_Hair_Shower, {0, +1}},
    {&M::RT_Pose_Background, {0, +1}},
    {&M::RT_Pose_Table, {0, -1}},
}};

// ---- Tool tweens --------------------------------------------------------------------------------

void MenusAnimationsManager::SpringTool(int tool, bool open, const char* id) {
  gz::RectTransform& rect = *(this->*kTools[static_cast<size_t>(tool)].rect);
  gz::Vec2 target = rest_[static_cast<size_t>(tool)];
  // Measured from the rest position, not from where the tool is now, so a tool interrupted halfway
  // still heads for the same two places however often the workshop opens and closes.
  if (!open) target = target + kTools[static_cast<size_t>(tool)].closing_offset * AnimationDistance;
  const gz::Ref<gz::GameObject> object(&rect.gameObject());
  // The delay adds to the duration: with AnimationTime at 1, a tool starts between 0 and 0.25 and
  // settles by 1.25 at the latest.
  gz::TweenDef def{.duration = AnimationTime,
                   .ease = gz::Ease::OutElastic,
                   .delay = gz::Random::Range(0.0f, AnimationTime * 0.25f),
                   .id = id,
                   .shape = {.amplitude = 0.9f}};
  if (open)
    def.on_play = [object] { object->SetActive(true); };
  else
    def.on_complete = [object] { object->SetActive(false); };
  gz::TweenAnchoredPosition(rect, target, std::move(def));
}

// ---- The event listeners, added at start --------------------------------------------------------

void MenusAnimationsManager::AddWorkshopListeners() {
  const gz::Ref<M> self(this);
  gz::Tweens* tweens = &world().tweens();

  OpenMakeup.AddListener([self] { self->Sc_GameManager->GoMakeUp(); });
  OpenMakeup.AddListener([self] { self->Sc_GameManager->PainterManager->SetEnabled(true); });
  OpenMakeup.AddListener([self] { self->Sc_GameManager->PainterManager->B_CanPaint = false; });
  // The closing tweens of this workshop share one id, so a single Kill stops all five tools and
  // the F_StopBlend tween of CMakeup. It has to come before the springs, or old and new tweens
  // would pull the same rects to different targets.
  OpenMakeup.AddListener([tweens] { tweens->Kill("CloseMakeup"); });
  for (int i = 0; i < 5; ++i)
    OpenMakeup.AddListener([self, i] { self->SpringTool(kMakeupTools + i, true, "OpenMakeup"); });
  OpenMakeup.AddListener([self] { self->OMakeup(); });

  OpenGrimace.AddListener([self] { self->Sc_GameManager->SetCanModify(true); });
  OpenGrimace.AddListener([tweens] { tweens->Kill("CloseGrimace"); });
  for (int i = 0; i < 4; ++i)
    OpenGrimace.AddListener([self, i] { self->SpringTool(kGrimaceTools + i, true, "OpenGrimace"); });
  OpenGrimace.AddListener([self] { self->OGrimace(); });

  OpenHair.AddListener([tweens] { tweens->Kill("CloseHair"); });
  for (int i = 0; i < 2; ++i)
    OpenHair.AddListener([self, i] { self->SpringTool(kHairTools + i, true, "OpenHair"); });
  OpenHair.AddListener([self] { self->OHair(); });

  OpenPose.AddListener([self] { self->Sc_GameManager->CameraSystemManager->way = "go start"; });
  OpenPose.AddListener([tweens] { tweens->Kill("ClosePose"); });
  for (int i = 0; i < 2; ++i)
    OpenPose.AddListener([self, i] { self->SpringTool(kPoseTools + i, true, "OpenPose"); });
  OpenPose.AddListener([self] { self->OPose(); });

  CloseMakeup.AddListener([self] { self->Sc_GameManager->PainterManager->SetEnabled(false); });
  CloseMakeup.AddListener([tweens] { tweens->Kill("OpenMakeup"); });
  for (int i = 0; i < 5; ++i)
    CloseMakeup.AddListener([self, i] { self->SpringTool(kMakeupTools + i, false, "CloseMakeup"); });
  CloseMakeup.AddListener([self] { self->CMakeup(); });

  CloseGrimace.AddListener([self] { self->Sc_GameManager->SetCanModify(false); });
  CloseGrimace.AddListener([tweens] { tweens->Kill("OpenGrimace"); });
  CloseGrimace.AddListener([self] { self->Sc_GameManager->SaveGrimace(); });
  for (int i = 0; i < 4; ++i)
    CloseGrimace.AddListener(
        [self, i] { self->SpringTool(kGrimaceTools + i, false, "CloseGrimace"); });
  CloseGrimace.AddListener([self] { self->CMGrimace(); });

  CloseHair.AddListener([tweens] { tweens->Kill("OpenHair"); });
  for (int i = 0; i < 2; ++i)
    CloseHair.AddListener([self, i] { self->SpringTool(kHairTools + i, false, "CloseHair"); });
  CloseHair.AddListener([self] { self->CHair(); });

  ClosePose.AddListener([tweens] { tweens->Kill("OpenPose"); });
  ClosePose.AddListener([self] { self->Sc_GameManager->CameraSystemManager->way = "go end"; });
  for (int i = 0; i < 2; ++i)
    ClosePose.AddListener([self, i] { self->SpringTool(kPoseTools + i, false, "ClosePose"); });
  ClosePose.AddListener([self] { self->CPose(); });

  // The selfie borrows the pose ids: the background leaves under ClosePose and returns under
  // OpenPose. That way the Kill calls in OSelfie, CSelfie and the pose listeners reach these
  // tweens too.
  OpenSelfie.AddListener([self] { self->SpringTool(kPoseBackground, false, "ClosePose"); });
  CloseSelfie.AddListener([self] { self->SpringTool(kPoseBackground, true, "OpenPose"); });
}

// ---- Per workshop -------------------------------------------------------------------------------

void MenusAnimationsManager::ResetAnimator(gz::Animator& AnimatorToReset) {
  // Switching the object off and on also leaves it switched on, whatever it was before. The
  // opening methods call this ahead of SetTrigger, so the trigger goes to an animator that has
  // just been enabled.
  gz::GameObject& object = AnimatorToReset.gameObject();
  object.SetActive(false);
  object.SetActive(true);
}

void MenusAnimationsManager::OMakeup() {
  ChooseBrush& brush = *Sc_GameManager->BrushManager;
  SoundManager& sound = *SoundManager::instance;
  ResetAnimator(*Animator_Makeup_Brush);
  Animator_Makeup_Brush->SetTrigger("React");
  ResetAnimator(*Animator_Makeup_Erase);
  Animator_Makeup_Erase->SetTrigger("React");
  if (brush.SpongeEnabled) sound.PlaySpongeSound();
  ResetAnimator(*Animator_Makeup_EraseAll);
  Animator_Makeup_EraseAll->SetTrigger("React");
  // The staggered brush and pot effects are skipped while initialisation is set; the same flag
  // picks 1.3 over 1.0 as the ambience value below.
  if (!initialisation) {
    brush.StartCoroutine(brush.DecalatedFx(), "DecalatedFx");
    brush.StartCoroutine(brush.DecalatedOpenPot(), "DecalatedOpenPot");
  }
  ResetAnimator(*Animator_Makeup_Lamp);
  Animator_Makeup_Lamp->SetTrigger("React");
  brush.myMousePainter->lastPoint = gz::Vec3::Zero();
  const gz::Ref<M> self(this);
  // The getter lets the tween start from the current F_StopBlend, so a reopening at 0.4 rises from
  // 0.4 to 1 without a jump. The id is the one the tools use, which lets the Kill in the
  // CloseMakeup listeners stop it before CMakeup starts the way down.
  world().tweens().Value(
      this, [self] { return self->F_StopBlend; }, [self](float v) { self->F_StopBlend = v; }, 1.0f,
      {.duration = 0.25f, .id = "OpenMakeup", .on_update = [self] { self->StopBlendUpdate(); }});
  sound.InstantAmbianceParameter(initialisation ? 1.3f : 1.0f);
  sound.StartAmbiance();
}

void MenusAnimationsManager::CMakeup() {
  ChooseBrush& brush = *Sc_GameManager->BrushManager;
  Animator_Makeup_Brush->SetTrigger("React");
  // The brush is remembered before it is cleared; in the other order BrushWhenSwipe would hold
  // kNoBrush and the choice would be lost.
  brush.BrushWhenSwipe = brush.ActualBrush;
  brush.ActualBrush = ChooseBrush::kNoBrush;
  Animator_Makeup_Erase->SetTrigger("React");
  SoundManager::instance->StopSpongeSound();
  Animator_Makeup_EraseAll->SetTrigger("React");
  // A lit lamp is closed through its own button, so whatever that button does also happens here;
  // the plain React trigger is for a lamp already out.
  if (AlphaLight > 0.0f)
    CloseLampButton->onClick.Invoke();
  else
    Animator_Makeup_Lamp->SetTrigger("React");
  const gz::Ref<M> self(this);
  world().tweens().Value(
      this, [self] { return self->F_StopBlend; }, [self](float v) { self->F_StopBlend = v; }, 0.0f,
      {.duration = 0.25f, .id = "CloseMakeup", .on_update = [self] { self->StopBlendUpdate(); }});
}

// F_StopBlend is only a number until this copies it to the animator's Move parameter, so both
// blend tweens call it on each update.
void MenusAnimationsManager::StopBlendUpdate() {
  Sc_GameManager->Bramko_anim->SetFloat("Move", F_StopBlend);
}

void MenusAnimationsManager::OGrimace() {
  for (gz::Ref<gz::Animator>* a :
       {&Animator_Grimace_EraseAll, &Animator_Grimace_Help, &Animator_Grimace_Random}) {
    ResetAnimator(**a);
    (*a)->SetTrigger("React");
  }
  GameManagerScript& manager = *Sc_GameManager;
  manager.LoadPose(-1);
  // Paired with the call in CMGrimace: the eye colliders go on as this workshop opens and off as
  // it closes.
  SetEyeCollidersEnabled(manager, true);
  SoundManager::instance->StartAmbiance();
  // Each workshop passes its own ambience value: 1 or 1.3 for makeup, 2 here, 3 for hair, 4 for
  // pose, and 5 for the screenshot.
  SoundManager::instance->InstantAmbianceParameter(2.0f);
}

void MenusAnimationsManager::CMGrimace() {
  Animator_Grimace_EraseAll->SetTrigger("React");
  Animator_Grimace_Help->SetTrigger("React");
  Animator_Grimace_Random->SetTrigger("React");
  // An open help panel is closed through its button, as if pressed; the check keeps those
  // listeners from running when the button is not showing.
  if (Bu_CloseHelpButton->gameObject().activeInHierarchy()) Bu_CloseHelpButton->onClick.Invoke();
  GameManagerScript& manager = *Sc_GameManager;
  SetEyeCollidersEnabled(manager, false);
}

void MenusAnimationsManager::OHair() {
  ResetAnimator(*Animator_Hair_Shower);
  Animator_Hair_Shower->SetTrigger("React");
  SoundManager::instance->StartAmbiance();
  SoundManager::instance->InstantAmbianceParameter(3.0f);
}

void MenusAnimationsManager::CHair() {
  // A shower still held when the workshop closes lets go as a release would: the water thins
  // and stops, and the eyes reopen, instead of running on in another workshop.
  if (B_ShowerStarted) ReleaseShower();
  Animator_Hair_Shower->SetTrigger("React");
  Sc_GameManager->Sc_HairSystem->DestroyBubbles();
}

void MenusAnimationsManager::OPose() {
  for (gz::Ref<gz::Animator>* a : {&Animator_Pose_Ratio1, &Animator_Pose_Ratio2,
                                   &Animator_Pose_Ratio3, &Animator_Pose_Background}) {
    ResetAnimator(**a);
    (*a)->SetTrigger("React");
  }
  SoundManager::instance->StartAmbiance();
  SoundManager::instance->InstantAmbianceParameter(4.0f);
}

void MenusAnimationsManager::CPose() {
  for (gz::Ref<gz::Animator>* a : {&Animator_Pose_Ratio1, &Animator_Pose_Ratio2,
                                   &Animator_Pose_Ratio3, &Animator_Pose_Background})
    (*a)->SetTrigger("React");
  Sc_GameManager->CameraSystemManager->SetHeadPosition();
}

// ---- Selfie and screenshot ----------------------------------------------------------------------

void MenusAnimationsManager::OSelfie() {
  Sc_GameManager->Bramko_anim->SetTrigger("selfie");
  // Killed before the invoke: a background still springing in would otherwise compete with the
  // tween that the OpenSelfie listener starts to send it away.
  world().tweens().Kill("OpenPose");
  Sc_GameManager->CameraSystemManager->way = "go selfie";
  OpenSelfie.Invoke();
  T_Background3D->gameObject().SetActive(false);
  B_SelfieOn = true;
}

void MenusAnimationsManager::CSelfie() {
  // The mirror of OSelfie: the leaving tween has to go first, or its completion would deactivate
  // the background tool after it had been called back.
  world().tweens().Kill("ClosePose");
  Sc_GameManager->CameraSystemManager->way = "go start";
  CloseSelfie.Invoke();
  T_Background3D->gameObject().SetActive(true);
  B_SelfieOn = false;
}

void MenusAnimationsManager::OpenScreenshot() {
  SoundManager& sound = *SoundManager::instance;
  sound.StartAmbiance();
  sound.InstantAmbianceParameter(5.0f);
  sound.AmbienceSwitcher(true);
  // Swiping and G_SMParent stay off from here until CloseScreenshot restores both.
  B_CanSwipe = false;
  G_SMParent->SetActive(false);
}

void MenusAnimationsManager::CloseScreenshot() {
  // The whole pose opening runs again: the tools spring in, the camera is told to go start and the
  // pose animators react.
  OpenPose.Invoke();
  SoundManager& sound = *SoundManager::instance;
  sound.StartAmbiance();
  sound.InstantAmbianceParameter(4.0f);
  sound.AmbienceSwitcher(false);
  GameManagerScript& manager = *Sc_GameManager;
  for (gz::Ref<gz::GameObject>* panel : {&manager.BackgroundPanel, &manager.MainMenuPanel,
                                         &manager.HairPanel, &manager.NewPosePanel})
    (*panel)->SetActive(true);
  T_Background3D->gameObject().SetActive(true);
  G_SMParent->SetActive(true);
  manager.Sc_BackgroundScript->I_background->SetEnabled(false);
  B_CanSwipe = true;
  // Left until the pose has been reopened. B_SelfieOn was set by OSelfie; going through the button
  // runs all its listeners, and without a selfie nothing is pressed.
  if (B_SelfieOn) Bu_CloseSelfieButton->onClick.Invoke();
  manager.Sc_StickerScript->ClearSticker();
}

// ---- The character ------------------------------------------------------------------------------

void MenusAnimationsManager::ResetAnimation() {
  SoundManager& sound = *SoundManager::instance;
  if (sound.FXOn) sound.PlayReset();
  Sc_GameManager->Bramko_anim->SetTrigger("Reset");
  // The eyes shut at once, and CloseEyeReset decides a second later whether they open.
  Sc_GameManager->Sc_EyeController->CloseEye(false);
  StartCoroutine(CloseEyeReset(), "CloseEyeReset");
}

gz::Routine MenusAnimationsManager::CloseEyeReset() {
  co_await gz::WaitForSeconds{1.0f};
  // With the lamp lit the character keeps its eyes shut against the light.
  if (AlphaLight < 0.1f) Sc_GameManager->Sc_EyeController->OpenEye();
}

void MenusAnimationsManager::NextPose() { Sc_GameManager->Bramko_anim->SetTrigger("Pose"); }

}  // namespace grimzel
