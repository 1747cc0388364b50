/*
 * Switches the makeup tool between three brushes and the sponge, and passes colour, scale and
 * stamp spacing to the painter. SetColor and SetBrush both go through OnlySetBruch, which returns
 * at once when ActualBrush already holds the asked name, so their shared work brings no second
 * splash or sound. SetEraser moves the brush name into BrushWhenSwipe and empties ActualBrush.
 * Start prepares the state silently and DecalatedFx completes it half a second later.
 */
#include "game/paint/choose_brush.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/particle_system.h"
#include "engine/paint/paintable.h"
#include "engine/ui/rect_transform.h"
#include "game/paint/mouse_painter.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// The effect and the sound are member pointers, so one constant table serves any ChooseBrush and
// whichever SoundManager is there at the call.
struct BrushSize {
  const char* name;
  float scale;
  float spacing;
  gz::Ref<gz::GameObject> ChooseBrush::*effect;
  const char* trigger;
  void (SoundManager::*sound)();
};

const BrushSize kSizes[] = {
    {"big", 0.03f, 40.0f, &ChooseBrush::Effect_BigBrush, "BigBrush", &SoundManager::PlayBigBrushSound},
    {"mid", 0.02f, 30.0f, &ChooseBrush::Effect_MidBrush, "MiddleBrush", &SoundManager::PlayMediumBrushSound},
    {"small", 0.01f, 20.0f, &ChooseBrush::Effect_SmallBrush, "SmallBrush", &SoundManager::PlaySmallBrushSound},
};

constexpr float kSpongeSpacing = 40.0f;
constexpr const char* kEraserProperty = "_isEraser";

}  // namespace

void ChooseBrush::Start() {
  Initialisation = true;
  if (MousePainter* own = GetComponent<MousePainter>()) myMousePainter = own;
  _myPaintCanvas.clear();
  for (gz::Paintable* canvas : world().FindObjectsOfType<gz::Paintable>(true)) _myPaintCanvas.emplace_back(canvas);
  SetColor(Red);
  // With the default ActualBrush "mid", the SetColor above finds "mid" in hand and sets no size.
  // Emptying the name lets DecalatedFx's SetBrush("mid") run in full, with scale 0.02 and spacing
  // 30.
  ActualBrush = kNoBrush;
  BrushWhenSwipe = "mid";
  StartCoroutine(DecalatedFx(), "DecalatedFx");
  // OpenPot sends no "Open" to a pot equal to LastAnimator, so a pot preset in the field is taken
  // out first.
  gz::Ref<gz::Animator> pot = LastAnimator;
  LastAnimator = nullptr;
  if (pot.Get()) OpenPot(pot);
}

// ---- Colour and brush ---------------------------------------------------------------------------

void ChooseBrush::SetEraserFlag(int on) {
  for (const gz::Ref<gz::Paintable>& canvas : _myPaintCanvas)
    if (canvas.Get() && canvas->canvasMaterial()) canvas->canvasMaterial()->SetInt(kEraserProperty, on);
}

void ChooseBrush::SetColor(gz::Color TargetColor) {
  // Just the colour writes depend on a change. The rest runs for the same colour too, so tapping
  // the pot in use still puts the sponge down.
  if (TargetColor != PreviousColor) {
    myMousePainter->brush.color = TargetColor;
    if (Effect_Material) Effect_Material->SetColor(TargetColor);
    PreviousColor = TargetColor;
  }
  SetEraserFlag(0);
  // With "small" in hand and then the sponge, ActualBrush is "NoBrush" and BrushWhenSwipe is
  // "small", so a tap on a pot selects "small" again.
  if (ActualBrush != kNoBrush) OnlySetBruch(ActualBrush);
  else if (BrushWhenSwipe != kNoBrush) OnlySetBruch(BrushWhenSwipe);
  else OnlySetBruch("mid");
  StopSponge();
}

void ChooseBrush::SetBrush(const std::string& Choosed) {
  // The brush goes first, so SetColor finds it already in ActualBrush. In the other order, leaving
  // the sponge would first bring back the old brush with its splash.
  OnlySetBruch(Choosed);
  SetColor(PreviousColor);
  StopSponge();
}

// The wanted effect is skipped while the others go off, so one already running is not interrupted.
// A null ref hides all four.
void ChooseBrush::ShowOnly(gz::Ref<gz::GameObject> effect) {
  for (gz::Ref<gz::GameObject> ChooseBrush::*e :
       {&ChooseBrush::Effect_BigBrush, &ChooseBrush::Effect_MidBrush, &ChooseBrush::Effect_SmallBrush,
        &ChooseBrush::Effect_Sponge})
    if ((this->*e).Get() && (this->*e).Get() != effect.Get()) (this->*e)->SetActive(false);
  if (effect.Get()) effect->SetActive(true);
}

void ChooseBrush::OnlySetBruch(const std::string& Choosed) {
  if (ActualBrush == Choosed) return;
  if (SoundManager::instance.Get()) PaintingSound->SetEvent(SoundManager::instance->PaintEvent);
  Effect_BrushPaintExplosion->Play();
  for (const BrushSize& size : kSizes) {
    if (Choosed != size.name) continue;
    ShowOnly(this->*size.effect);
    SetSize(size.scale);
    Animator_Brushes->SetTrigger(size.trigger);
    myMousePainter->F_DistancePoints = size.spacing;
    if (!Initialisation && SoundManager::instance.Get()) (SoundManager::instance.Get()->*size.sound)();
  }
  ActualBrush = Choosed;
}

void ChooseBrush::SetSize(float Size) { myMousePainter->brush.scale = Size; }

// ---- Sponge -------------------------------------------------------------------------------------

void ChooseBrush::SetEraser() {
  BrushWhenSwipe = ActualBrush;
  ActualBrush = kNoBrush;
  ShowOnly(Effect_Sponge);
  SoundManager* sound = SoundManager::instance.Get();
  if (sound) {
    PaintingSound->SetEvent(sound->EraseEvent);
    sound->PlaySpongeSplash();
  }
  // A second call while the sponge is out repeats the splash, but not the triggers or the rubbing
  // sound.
  if (!SpongeEnabled) {
    SpongeEnabled = true;
    Animator_Sponge->SetTrigger("Use");
    Animator_Brushes->SetTrigger("NoBrush");
    if (sound) sound->PlaySpongeSound();
  }
  SetEraserFlag(1);
  // The scale is not touched, so the sponge rubs at the last brush's size, 0.03 after "big".
  myMousePainter->F_DistancePoints = kSpongeSpacing;
}

void ChooseBrush::StopSponge() {
  if (!SpongeEnabled) return;
  Effect_Sponge->SetActive(false);
  Animator_Sponge->SetTrigger("Stop");
  SpongeEnabled = false;
  if (SoundManager::instance.Get()) SoundManager::instance->StopSpongeSound();
}

// ---- Pots ---------------------------------------------------------------------------------------

void ChooseBrush::OpenPot(gz::Ref<gz::Animator> PotAnimator) {
  if (LastAnimator.Get() && LastAnimator.Get() != PotAnimator.Get()) LastAnimator->SetTrigger("Close");
  if (LastAnimator.Get() != PotAnimator.Get()) {
    PotAnimator->SetTrigger("Open");
    LastAnimator = PotAnimator;
  }
  Effect_PaintExplosion->SetActive(false);
  Effect_PaintExplosion->SetActive(true);
  // Just above the pot: five units up for a pot in the scene; a pot on the UI canvas, whose units
  // are much smaller, gets the same look at two thirds of its own height.
  gz::Vec3 above{0, 5, 0};
  if (const gz::RectTransform* rect = gz::RectTransform::Of(PotAnimator->gameObject())) {
    const std::array<gz::Vec3, 4> corners = rect->GetWorldCorners();
    // A pot 3 units high gets its splash 0.67 x 3 = 2.01 units above its position.
    above = {0, 0.67f * (corners[1].y - corners[0].y), 0};
  }
  Effect_PaintExplosion->transform().SetPosition(PotAnimator->transform().position() + above);
}

void ChooseBrush::PlaySoundPot(gz::Ref<gz::SoundEventEmitter> HisEmitter) {
  if (SoundManager::instance.Get() && SoundManager::instance->FXOn) HisEmitter->Play();
}

void ChooseBrush::StartPaintingSound(gz::Ref<gz::SoundEventEmitter> HisEmitter) {
  if (SoundManager::instance.Get() && SoundManager::instance->FXOn) HisEmitter->Play();
}

// ---- Delayed set-up -----------------------------------------------------------------------------

gz::Routine ChooseBrush::DecalatedFx() {
  co_await gz::WaitForSeconds{0.5f};
  if (SpongeEnabled) Sc_GameManager->Sc_AnimationManager->Animator_Makeup_Erase->SetTrigger("Use");
  else SetBrush(BrushWhenSwipe);
  // Cleared last, so the SetBrush above stays silent on the first run.
  Initialisation = false;
}

gz::Routine ChooseBrush::DecalatedOpenPot() {
  const gz::Ref<gz::Animator> pot = LastAnimator;
  if (!pot.Get()) co_return;  // no pot was ever opened
  pot->gameObject().SetActive(false);
  pot->gameObject().SetActive(true);
  co_await gz::WaitForSeconds{0.5f};
  pot->Play("iddleClose", 0, 0.0f);
  // Emptied so that OpenPot takes the pot for a new one and sends "Open" again.
  LastAnimator = nullptr;
  OpenPot(pot);
}

void ChooseBrush::RemapRefs(const gz::RefRemap& remap) {
  // The canvas refs are remapped here although GZ_FIELDS does not list them; a new ref member
  // needs its own line too.
  remap(Sc_GameManager);
  remap(myMousePainter);
  remap(LastAnimator);
  remap(Animator_Sponge);
  remap(Animator_Brushes);
  remap(Effect_BigBrush);
  remap(Effect_MidBrush);
  remap(Effect_SmallBrush);
  remap(Effect_PaintExplosion);
  remap(Effect_BrushPaintExplosion);
  remap(Effect_Sponge);
  remap(PaintingSound);
  for (gz::Ref<gz::Paintable>& canvas : _myPaintCanvas) remap(canvas);
}

}  // namespace grimzel
