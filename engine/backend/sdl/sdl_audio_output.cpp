#include "engine/backend/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/audio/mixer.h"
#include "engine/audio/sound_event.h"
#include "engine/core/log.h"

namespace gz {

bool SdlAudioOutput::Open(Mixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("SdlAudioOutput: SDL audio did not start (") + SDL_GetError() +
                 "); set SDL_AUDIODRIVER to choose another driver.");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = static_cast<Uint16>(def_.buffer_frames > 0 ? def_.buffer_frames : 512);
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware's format behind the callback.
  mixer_ = &mixer;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("SdlAudioOutput: no audio device opened (") + SDL_GetError() + ").");
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  buffer_frames_ = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Audio: playing through SDL (" + std::string(driver ? driver : "?") + ") at " +
            std::to_string(kAudioSampleRate) + " Hz, " + std::to_string(buffer_frames_) +
            " frames a buffer");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Close() {
  if (device_ == 0) return;
  // Returns only once the callback has finished, so the mixer is free afterwards.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_ = nullptr;
  buffer_frames_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
#if defined(__SSE__)
  // Tiny filter and envelope tails become denormal numbers, which are very slow on x86; the
  // audio thread treats them as zero (ARM does by default).
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
  auto* output = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kAudioChannels);
  output->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace gz
