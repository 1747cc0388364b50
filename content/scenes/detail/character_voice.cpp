#include "content/scenes/detail/character_voice.h"

#include <algorithm>
#include <cmath>

#include "content/sounds/sound_list.h"
#include "engine/audio/sound_event_emitter.h"
#include "game/sound/sound_manager.h"

namespace grimzel::workshop {

float VoiceSemitones(const VoiceDef& voice) {
  // A pitch factor of 0 or less (or not a number) has no voice: the middle one stands in.
  if (!(voice.pitch > 0.0f)) return 0.0f;
  return std::clamp(12.0f * std::log2(voice.pitch), kVoiceLowest, kVoiceHighest);
}

void CharacterVoice::Start() {
  SoundManager* sounds = SoundManager::instance.Get();
  if (!sounds) return;  // a scene opened without the app's persistent objects: nothing to voice
  // The ears' sound keeps its pitch (face_sounds.cpp): only its brightness follows the voice.
  for (auto* emitter : {&sounds->NoseEmitter, &sounds->EyelidEmitter, &sounds->EyebrowEmitter,
                        &sounds->MouthEmitter})
    if (*emitter) (*emitter)->SetParameter(kVoicePitch, Semitones);
  for (auto* emitter : {&sounds->EarEmitter, &sounds->NoseEmitter, &sounds->EyelidEmitter,
                        &sounds->EyebrowEmitter, &sounds->MouthEmitter})
    if (*emitter) (*emitter)->SetParameter(kVoiceBrightness, Brightness);
}

}  // namespace grimzel::workshop
