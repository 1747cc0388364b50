#include "engine/audio/audio_system.h"

#include "engine/core/world.h"

namespace gz {

AudioSystem::AudioSystem() : owned_(std::make_unique<AudioEngine>()), engine_(owned_.get()) {}

AudioSystem::AudioSystem(AudioEngine& engine) : engine_(&engine) {}

AudioSystem::~AudioSystem() = default;

uint32_t AudioSystem::Phases() const {
  return static_cast<uint32_t>(FramePhase::EndOfFrame) | static_cast<uint32_t>(FramePhase::Pause) |
         static_cast<uint32_t>(FramePhase::Resume) | static_cast<uint32_t>(FramePhase::Quit);
}

void AudioSystem::Run(FramePhase phase, World& world) {
  switch (phase) {
    case FramePhase::EndOfFrame:
      // Unscaled: slowing the game's clock must not slow its sounds.
      engine_->Update(world.time().unscaledDeltaTime);
      break;
    case FramePhase::Pause:
      engine_->SetPaused(true);
      break;
    case FramePhase::Resume:
      engine_->SetPaused(false);
      break;
    case FramePhase::Quit:
      // Stop the device thread now rather than while the world is being torn down.
      engine_->SetOutput(nullptr);
      break;
    default:
      break;
  }
}

}  // namespace gz
