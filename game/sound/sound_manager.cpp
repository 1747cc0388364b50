#include "game/sound/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/app/data_manager.h"
#include "game/app/detail/single_instance.h"

namespace grimzel {

gz::Ref<SoundManager> SoundManager::instance;

// ---- Life ---------------------------------------------------------------------------------------

void SoundManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.Get() != this) {
    detail::DestroyDuplicateObject(*this);
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  // Also taken now, so a sound asked for while the first scene wakes (before any start) already
  // obeys the stored switches instead of staying silent.
  FXOn = DataManager::FxOn;
  MusicOn = DataManager::MusicOn;
}

// The settings store has loaded the switches by now: it wakes first when the persistent object
// is made, and starts come later.
void SoundManager::Start() {
  FXOn = DataManager::FxOn;
  MusicOn = DataManager::MusicOn;
}

// A copy of the facade's object plays through its own emitter children, not the original's.
void SoundManager::RemapRefs(const gz::RefRemap& remap) {
  remap(LightEmitter);
  remap(ShowerEmitter);
  remap(AmbianceEmitter);
  remap(EarEmitter);
  remap(NoseEmitter);
  remap(EyelidEmitter);
  remap(EyebrowEmitter);
  remap(MouthEmitter);
  remap(SpongeEmitter);
  remap(SpongeSplashEmitter);
  remap(ResetEmitter);
  remap(BasicButtonEmitter);
  remap(StoreEmitter);
  remap(BackgroundEmitter);
  remap(SmallBrushEmitter);
  remap(MediumBrushEmitter);
  remap(BigBrushEmitter);
  remap(RemoveStickerEmitter);
  remap(HomeMusicEmitter);
  remap(HomeOptionEmitter);
  remap(HomeCheckboxEmitter);
  remap(HomeSelectionEmitter);
  remap(TutoEmitter);
  remap(StickerPutEmitter);
  remap(StickerGrabEmitter);
  remap(StickerEmotEmitter);
  remap(TextColorEmitter);
}

// ---- Workshop sounds ----------------------------------------------------------------------------

void SoundManager::PlayStoreSound(float ParameterValue) {
  if (!FXOn) return;
  // Called at every step of the pull: one roller blind plays on, only its step changes.
  if (!StoreEmitter->IsPlaying()) StoreEmitter->Play();
  StoreEmitter->SetParameter("CurtainStep", ParameterValue);
}

void SoundManager::PlayReset() {
  if (FXOn) ResetEmitter->Play();
}

void SoundManager::PlayLight() {
  if (!FXOn) return;
  LightEmitter->SetParameter("Activation", 0.0f);
  LightEmitter->Play();
}

void SoundManager::StopLight() {
  LightEmitter->SetParameter("Activation", 1.0f);
  LightEmitter->allowFadeout = true;
  LightEmitter->Stop();
}

void SoundManager::PlaySpongeSplash() { SpongeSplashEmitter->Play(); }

void SoundManager::PlayShowerSound() {
  if (!FXOn) return;
  ShowerEmitter->SetParameter("ActivateShower", 0.0f);
  ShowerEmitter->Play();
}

void SoundManager::StopShowerSound() {
  ShowerEmitter->SetParameter("ActivateShower", 1.0f);
  ShowerEmitter->allowFadeout = true;
  ShowerEmitter->Stop();
}

void SoundManager::PlayBackgroundOneShot(float ParameterValue) {
  if (!FXOn) return;
  BackgroundEmitter->SetParameter("SwitchBG", ParameterValue);
  BackgroundEmitter->Play();
}

void SoundManager::PlaySpongeSound() {
  if (!FXOn) return;
  SpongeEmitter->SetParameter("StateSponge", 1.0f);
  if (!SpongeEmitter->IsPlaying()) SpongeEmitter->Play();
}

// The rubbing loop keeps running with its gate closed, so picking the sponge up again only
// reopens the gate instead of restarting the sound.
void SoundManager::StopSpongeSound() {
  if (!FXOn) return;
  SpongeEmitter->SetParameter("StateSponge", 0.0f);
}

void SoundManager::PlaySmallBrushSound() {
  if (!FXOn) return;
  SmallBrushEmitter->SetParameter("BrushSize", 1.0f);
  SmallBrushEmitter->Play();
}

void SoundManager::PlayMediumBrushSound() {
  if (!FXOn) return;
  MediumBrushEmitter->SetParameter("BrushSize", 2.0f);
  MediumBrushEmitter->Play();
}

void SoundManager::PlayBigBrushSound() {
  if (!FXOn) return;
  BigBrushEmitter->SetParameter("BrushSize", 3.0f);
  BigBrushEmitter->Play();
}

// ---- Ambience -----------------------------------------------------------------------------------

void SoundManager::StartAmbiance() {
  if (!FXOn) return;
  if (!AmbianceEmitter->IsPlaying()) AmbianceEmitter->Play();
}

void SoundManager::InstantAmbianceParameter(float value) {
  AmbianceEmitter->SetParameter("Room", value);
}

void SoundManager::StopAmbiance() { AmbianceEmitter->Stop(); }

void SoundManager::AmbienceSwitcher(bool GoToPhoto) {
  if (ramp_.IsRunning()) StopCoroutine(ramp_);
  ramp_ = GoToPhoto ? StartCoroutine(PhotoAmbience(), "PhotoAmbience")
                    : StartCoroutine(NoPhotoAmbience(), "NoPhotoAmbience");
}

// Frame by frame the mix follows the elapsed time, so the cross-fade lasts about a second at
// any frame rate; the exact end value comes last, whatever the last step overshot.
gz::Routine SoundManager::PhotoAmbience() {
  float v = 0.0f;
  while (v < 1.0f) {
    v += time().deltaTime;
    AmbianceEmitter->SetParameter("SwitchToPhoto", v);
    co_await gz::WaitForEndOfFrame{};
  }
  AmbianceEmitter->SetParameter("SwitchToPhoto", 1.0f);
}

gz::Routine SoundManager::NoPhotoAmbience() {
  float v = 1.0f;
  while (v > 0.0f) {
    v -= time().deltaTime;
    AmbianceEmitter->SetParameter("SwitchToPhoto", v);
    co_await gz::WaitForEndOfFrame{};
  }
  AmbianceEmitter->SetParameter("SwitchToPhoto", 0.0f);
}

// ---- Menus --------------------------------------------------------------------------------------

void SoundManager::PlayHomeMusic() {
  if (MusicOn) HomeMusicEmitter->Play();
}

void SoundManager::StopHomeMusic() { HomeMusicEmitter->Stop(); }

void SoundManager::PlayHomeOption() {
  if (FXOn) HomeOptionEmitter->Play();
}

void SoundManager::PlayHomeCheckBox() {
  if (FXOn) HomeCheckboxEmitter->Play();
}

void SoundManager::PlayCharacterSelection() {
  if (FXOn) HomeSelectionEmitter->Play();
}

void SoundManager::BasicButtonPlay() {
  if (FXOn) BasicButtonEmitter->Play();
}

// ---- Photo editor -------------------------------------------------------------------------------

void SoundManager::PlayDeleteSticker() {
  if (FXOn) RemoveStickerEmitter->Play();
}

void SoundManager::PlayStickerPut() {
  if (FXOn) StickerPutEmitter->Play();
}

void SoundManager::PlayStickerGrab() {
  if (FXOn) StickerGrabEmitter->Play();
}

void SoundManager::PlayStickerEmote() {
  if (FXOn) StickerEmotEmitter->Play();
}

void SoundManager::PlayTextColor() {
  if (FXOn) TextColorEmitter->Play();
}

// ---- Face manipulation --------------------------------------------------------------------------

gz::Ref<gz::SoundEventEmitter> SoundManager::ManipulationEmitter(int ID) const {
  switch (ID) {
    case 0:
      return EarEmitter;
    case 1:
      return NoseEmitter;
    case 2:
      return EyelidEmitter;
    case 3:
      return EyebrowEmitter;
    case 4:
      return MouthEmitter;
    default:
      return {};
  }
}

void SoundManager::PlayManipulationSound(int ID) {
  if (!FXOn) return;
  // A handle still springing back after the finger left must not start a stretch sound.
  const gz::Input& in = input();
  if (!in.AnyKeyHeld() && !in.PointerHeld()) return;
  if (ID < 0 || ID > 4) return;
  ManipulationEmitter(ID)->Play();
}

void SoundManager::StopManipulationSound(int ID) {
  if (ID < 0 || ID > 4) return;
  ManipulationEmitter(ID)->Stop();
}

// ---- Everything ---------------------------------------------------------------------------------

void SoundManager::StopAllSounds() {
  for (gz::Transform* child : transform().children()) {
    // Every child is meant to carry one emitter; one without is skipped rather than ending
    // the walk half-way with the rest still sounding.
    if (auto* emitter = child->gameObject().GetComponent<gz::SoundEventEmitter>()) emitter->Stop();
  }
}

void SoundManager::PlayEmitterOutSound(gz::Ref<gz::SoundEventEmitter> OutEmitter) {
  if (!FXOn) return;
  OutEmitter->Play();
  StartCoroutine(waitandstop(OutEmitter), "waitandstop");
}

gz::Routine SoundManager::waitandstop(gz::Ref<gz::SoundEventEmitter> emitter) {
  co_await gz::WaitForSeconds{2.0f};
  // The emitter's owner may have gone in the meantime (the editor closed): nothing to stop.
  if (gz::SoundEventEmitter* e = emitter.Get()) e->Stop();
}

}  // namespace grimzel
