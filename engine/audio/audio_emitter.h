#pragma once
// An emitter: one sound event instance that game code plays, stops and shapes by name. It does
// not depend on the object model; the SoundEventEmitter component wraps one for game objects.
//
// An emitter may be set up (event path, parameter values) before it knows its engine; Bind
// hands everything over. If the engine goes away first, the emitter turns quiet and inert
// instead of dangling.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace gz {

class AudioEmitter {
 public:
  AudioEmitter() = default;  // unbound: plays nothing until Bind
  explicit AudioEmitter(AudioEngine& engine, std::string_view event_path = {});
  // A copy is a new instance with the same event and parameter values, not playing.
  AudioEmitter(const AudioEmitter& other);
  AudioEmitter& operator=(const AudioEmitter& other);
  AudioEmitter(AudioEmitter&& other) noexcept;
  AudioEmitter& operator=(AudioEmitter&& other) noexcept;
  ~AudioEmitter();  // stops its sound at once

  // ---- Engine ---------------------------------------------------------------------------------
  // Attaches to an engine, keeping the event and values set so far (a playing sound on a
  // previous engine stops).
  void Bind(AudioEngine& engine);
  bool IsBound() const { return Engine() != nullptr; }

  // ---- Event ----------------------------------------------------------------------------------
  // Switches the event; while playing, the sound goes on with the new event.
  void SetEvent(std::string_view event_path);
  const std::string& Event() const;

  // ---- Playback -------------------------------------------------------------------------------
  void Play();             // from the beginning; restarts a sound already playing
  void Stop();             // at once
  void StopWithFadeOut();  // over the event's fade-out time
  bool IsPlaying() const;

  // ---- Parameters -----------------------------------------------------------------------------
  void SetParameter(std::string_view name, float value);
  float GetParameter(std::string_view name) const;
  std::vector<AudioParameterValue> Parameters() const;

 private:
  AudioEngine* Engine() const;
  void Release();

  std::weak_ptr<AudioEngine* const> engine_;
  AudioInstanceId id_;
  // Kept here while unbound; afterwards the engine's instance holds them.
  std::string path_;
  std::vector<std::pair<std::string, float>> values_;
};

}  // namespace gz
