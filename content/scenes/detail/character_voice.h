#pragma once
// CharacterVoice: gives the face's stretchy sounds the voice of the workshop's character. The
// sound facade's face emitters outlive every scene, so each workshop sets them again when it
// starts: a squeaky mivi after a deep jorun sounds like mivi.

#include "content/characters/character_def.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace grimzel::workshop {

class CharacterVoice : public gz::Behaviour {
  GZ_COMPONENT(CharacterVoice)
  CharacterVoice() = default;
  CharacterVoice(const CharacterVoice&) = default;

  float Semitones = 0.0f;   // how far above the middle voice
  float Brightness = 0.5f;  // 0 round and soft, 1 buzzy
  GZ_FIELDS(Semitones, Brightness)

  void Start() override;
};

// The voice's two parameters for a character's VoiceDef (pitch as a factor of the middle voice).
float VoiceSemitones(const VoiceDef& voice);

}  // namespace grimzel::workshop
