#pragma once
// The desktop (and Android) sound card through SDL's audio callback: 48 kHz float stereo, the
// mixer rendering straight into SDL's buffer on SDL's audio thread. SDL converts if the
// hardware wants another format, so the mixer always runs at its one rate.
//
//   audio.SetOutput(std::make_unique<gz::SdlAudioOutput>());  // falls back to silent on failure

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_output.h"

namespace gz {

struct SdlAudioOutputDef {
  // Frames per callback: 512 is about 11 ms, short enough that a tap's sound feels instant and
  // long enough not to crackle on slow machines.
  int buffer_frames = 512;
};

class SdlAudioOutput final : public AudioOutput {
 public:
  explicit SdlAudioOutput(SdlAudioOutputDef def = {}) : def_(def) {}
  ~SdlAudioOutput() override { Close(); }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Open(Mixer& mixer) override;
  void Close() override;
  std::string_view Name() const override { return "SDL audio"; }
  void SetPaused(bool paused) override;

  // Frames per callback the device actually uses (0 while closed).
  int BufferFrames() const { return buffer_frames_; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  SdlAudioOutputDef def_;
  uint32_t device_ = 0;  // SDL_AudioDeviceID
  Mixer* mixer_ = nullptr;
  int buffer_frames_ = 0;
};

}  // namespace gz
