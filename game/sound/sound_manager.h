#pragma once
// SoundManager: the one facade through which the game plays its sounds. It owns one emitter per
// sound, each on its own child object, knows which event parameter each takes, and applies the
// two user switches: effects (FXOn) and music (MusicOn). One instance lives for the whole app,
// reached through SoundManager::instance.
//
//   if (SoundManager::instance) SoundManager::instance->PlayReset();
//
// Gates: operations marked "effects" do nothing while FXOn is false, "music" the same with
// MusicOn; stops always act, so a sound started before a switch went off can still end.

#include <string>

#include "engine/audio/sound_event_emitter.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace grimzel {

class SoundManager : public gz::Behaviour {
  GZ_COMPONENT(SoundManager)
  SoundManager() = default;
  SoundManager(const SoundManager&) = default;

  // The single live instance.
  static gz::Ref<SoundManager> instance;

  // ---- Scene values -----------------------------------------------------------------------------
  std::string PaintEvent;  // event path of painting; the brush manager puts it on its emitter
  std::string EraseEvent;  // event path of erasing, for the same emitter
  gz::Ref<gz::SoundEventEmitter> LightEmitter;     // "Activation"
  gz::Ref<gz::SoundEventEmitter> ShowerEmitter;    // "ActivateShower"
  gz::Ref<gz::SoundEventEmitter> AmbianceEmitter;  // "Room", "SwitchToPhoto"
  gz::Ref<gz::SoundEventEmitter> EarEmitter;       // manipulation sound 0
  gz::Ref<gz::SoundEventEmitter> NoseEmitter;      // 1
  gz::Ref<gz::SoundEventEmitter> EyelidEmitter;    // 2
  gz::Ref<gz::SoundEventEmitter> EyebrowEmitter;   // 3
  gz::Ref<gz::SoundEventEmitter> MouthEmitter;     // 4
  gz::Ref<gz::SoundEventEmitter> SpongeEmitter;    // "StateSponge"
  gz::Ref<gz::SoundEventEmitter> SpongeSplashEmitter;
  gz::Ref<gz::SoundEventEmitter> ResetEmitter;
  gz::Ref<gz::SoundEventEmitter> BasicButtonEmitter;
  gz::Ref<gz::SoundEventEmitter> StoreEmitter;       // "CurtainStep"
  gz::Ref<gz::SoundEventEmitter> BackgroundEmitter;  // "SwitchBG"
  gz::Ref<gz::SoundEventEmitter> SmallBrushEmitter;  // "BrushSize"
  gz::Ref<gz::SoundEventEmitter> MediumBrushEmitter;
  gz::Ref<gz::SoundEventEmitter> BigBrushEmitter;
  gz::Ref<gz::SoundEventEmitter> RemoveStickerEmitter;
  gz::Ref<gz::SoundEventEmitter> HomeMusicEmitter;
  gz::Ref<gz::SoundEventEmitter> HomeOptionEmitter;
  gz::Ref<gz::SoundEventEmitter> HomeCheckboxEmitter;
  gz::Ref<gz::SoundEventEmitter> HomeSelectionEmitter;
  gz::Ref<gz::SoundEventEmitter> TutoEmitter;  // no operation plays it
  gz::Ref<gz::SoundEventEmitter> StickerPutEmitter;
  gz::Ref<gz::SoundEventEmitter> StickerGrabEmitter;
  gz::Ref<gz::SoundEventEmitter> StickerEmotEmitter;
  gz::Ref<gz::SoundEventEmitter> TextColorEmitter;

  // ---- Switches (copied from DataManager at start; the options panel writes both) ---------------
  bool FXOn = false;
  bool MusicOn = false;
  GZ_FIELDS(PaintEvent, EraseEvent, LightEmitter, ShowerEmitter, AmbianceEmitter, EarEmitter,
            NoseEmitter, EyelidEmitter, EyebrowEmitter, MouthEmitter, SpongeEmitter,
            SpongeSplashEmitter, ResetEmitter, BasicButtonEmitter, StoreEmitter, BackgroundEmitter,
            SmallBrushEmitter, MediumBrushEmitter, BigBrushEmitter, RemoveStickerEmitter,
            HomeMusicEmitter, HomeOptionEmitter, HomeCheckboxEmitter, HomeSelectionEmitter,
            TutoEmitter, StickerPutEmitter, StickerGrabEmitter, StickerEmotEmitter,
            TextColorEmitter, FXOn, MusicOn)

  // ---- Workshop sounds --------------------------------------------------------------------------
  void PlayStoreSound(float ParameterValue);         // effects; one roller blind, "CurtainStep"
  void PlayReset();                                  // effects
  void PlayLight();                                  // effects; "Activation" 0, then play
  void StopLight();                                  // "Activation" 1, then fade out
  void PlaySpongeSplash();                           // always, also with effects off
  void PlayShowerSound();                            // effects; "ActivateShower" 0, then play
  void StopShowerSound();                            // "ActivateShower" 1, then fade out
  void PlayBackgroundOneShot(float ParameterValue);  // effects; "SwitchBG", then play
  void PlaySpongeSound();                            // effects; "StateSponge" 1, play if silent
  void StopSpongeSound();                            // effects; "StateSponge" 0, keeps running
  void PlaySmallBrushSound();                        // effects; "BrushSize" 1
  void PlayMediumBrushSound();                       // effects; "BrushSize" 2
  void PlayBigBrushSound();                          // effects; "BrushSize" 3

  // ---- Ambience ---------------------------------------------------------------------------------
  void StartAmbiance();                        // effects; plays unless already playing
  void InstantAmbianceParameter(float value);  // "Room" at once
  void StopAmbiance();
  // Ramps "SwitchToPhoto" towards 1 (true) or back to 0 over about a second; a newer switch
  // cancels a ramp still running.
  void AmbienceSwitcher(bool GoToPhoto);

  // ---- Menus ------------------------------------------------------------------------------------
  void PlayHomeMusic();  // music
  void StopHomeMusic();
  void PlayHomeOption();          // effects
  void PlayHomeCheckBox();        // effects
  void PlayCharacterSelection();  // effects
  void BasicButtonPlay();         // effects

  // ---- Photo editor -----------------------------------------------------------------------------
  void PlayDeleteSticker();  // effects
  void PlayStickerPut();     // effects
  void PlayStickerGrab();    // effects
  void PlayStickerEmote();   // effects
  void PlayTextColor();      // effects

  // ---- Face manipulation (ids 0 ear, 1 nose, 2 eyelid, 3 eyebrow, 4 mouth) ----------------------
  // Effects, and only while a key, the mouse button or a touch is held; other ids do nothing.
  void PlayManipulationSound(int ID);
  void StopManipulationSound(int ID);

  // ---- Everything -------------------------------------------------------------------------------
  // Stops the emitter on every direct child of this object.
  void StopAllSounds();
  // Effects: plays another component's emitter and stops it 2 s later (each call its own stop).
  void PlayEmitterOutSound(gz::Ref<gz::SoundEventEmitter> OutEmitter);

  // The emitter of a manipulation id, or a missing handle.
  gz::Ref<gz::SoundEventEmitter> ManipulationEmitter(int ID) const;

  void Awake() override;
  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  gz::Routine PhotoAmbience();
  gz::Routine NoPhotoAmbience();
  gz::Routine waitandstop(gz::Ref<gz::SoundEventEmitter> emitter);

  // A newer ambience switch cancels the running ramp by stopping it, so it writes nothing more.
  gz::RoutineHandle ramp_;
};

}  // namespace grimzel
