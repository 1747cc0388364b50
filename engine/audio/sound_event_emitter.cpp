#include "engine/audio/sound_event_emitter.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace gz {

SoundEventEmitter::SoundEventEmitter(const SoundEventEmitterDef& def)
    : allowFadeout(def.allowFadeout) {
  emitter_.SetEvent(def.event);
}

void SoundEventEmitter::Stop() {
  if (allowFadeout)
    emitter_.StopWithFadeOut();
  else
    emitter_.Stop();
}

void SoundEventEmitter::OnAttach() { emitter_.Bind(world().GetSystem<AudioSystem>().Engine()); }

// Stops the sound and frees the instance. The engine may already be gone when the world is torn
// down; the emitter knows that and does nothing then.
void SoundEventEmitter::OnDetach() { emitter_ = AudioEmitter(); }

}  // namespace gz
