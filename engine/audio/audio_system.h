#pragma once
// Puts the audio engine into the world's frame: at the end of every frame it advances outputs
// that follow the frame clock (by the unscaled frame time) and sends waiting commands; it
// pauses the output while the app is in the background and closes the device at quit.
//
//   AudioEngine& audio = world.GetSystem<AudioSystem>().Engine();   // silent until told
//   audio.SetOutput(std::make_unique<SdlAudioOutput>());            // desktop app only
//   RegisterSounds(audio.Bank());                                   // content

#include <memory>

#include "engine/audio/audio_engine.h"
#include "engine/core/system.h"

namespace gz {

class AudioSystem final : public System {
 public:
  AudioSystem();                              // owns an engine on the silent output
  explicit AudioSystem(AudioEngine& engine);  // drives an engine the app owns
  ~AudioSystem() override;

  AudioEngine& Engine() { return *engine_; }

  uint32_t Phases() const override;
  void Run(FramePhase phase, World& world) override;

 private:
  std::unique_ptr<AudioEngine> owned_;
  AudioEngine* engine_;
};

}  // namespace gz
