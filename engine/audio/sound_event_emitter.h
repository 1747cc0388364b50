#pragma once
// SoundEventEmitter: the component that plays one sound event from a game object. It wraps an
// AudioEmitter bound to the world's audio engine (AudioSystem) as soon as it is attached.
//
//   auto& hum = lamp.AddComponent<SoundEventEmitter>(
//       SoundEventEmitterDef{.event = "event:/Makeup/Lamp"});
//   hum.SetParameter("Activation", 0.0f);
//   hum.Play();
//   ...
//   hum.allowFadeout = true;
//   hum.Stop();  // fades out over the event's fade-out time
//
// The sound keeps playing while the object is inactive or the component disabled (a pop may
// outlive the bubble that made it); it stops when the component or its object is destroyed.
// A copy made by Instantiate is a new, silent instance of the same event and values.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/component.h"

namespace gz {

struct SoundEventEmitterDef {
  std::string event;          // event path ("event:/...")
  bool allowFadeout = false;  // Stop() fades out instead of stopping at once
};

class SoundEventEmitter : public Behaviour {
  GZ_COMPONENT(SoundEventEmitter)

  SoundEventEmitter() = default;
  explicit SoundEventEmitter(const SoundEventEmitterDef& def);
  SoundEventEmitter(const SoundEventEmitter& other) = default;

  // ---- Scene values ---------------------------------------------------------------------------
  bool allowFadeout = false;

  // ---- Event ----------------------------------------------------------------------------------
  // Switches the event; while playing, the sound goes on with the new event.
  void SetEvent(std::string_view event_path) { emitter_.SetEvent(event_path); }
  const std::string& Event() const { return emitter_.Event(); }

  // ---- Playback -------------------------------------------------------------------------------
  void Play() { emitter_.Play(); }  // from the beginning; restarts a sound already playing
  // Stops at once, or with the event's fade-out while allowFadeout is set.
  void Stop();
  void StopWithFadeOut() { emitter_.StopWithFadeOut(); }
  bool IsPlaying() const { return emitter_.IsPlaying(); }

  // ---- Parameters -----------------------------------------------------------------------------
  void SetParameter(std::string_view name, float value) { emitter_.SetParameter(name, value); }
  float GetParameter(std::string_view name) const { return emitter_.GetParameter(name); }
  std::vector<AudioParameterValue> Parameters() const { return emitter_.Parameters(); }

  // The emitter underneath (for engine code and tests).
  AudioEmitter& emitter() { return emitter_; }

  void OnAttach() override;
  void OnDetach() override;

 private:
  AudioEmitter emitter_;
};

}  // namespace gz
