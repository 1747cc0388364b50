#pragma once
// Renders the mix into memory or a WAV file instead of a device: to check in tests that sound
// comes out (and what it sounds like), and to listen to content without running the game.
// Like the silent output it has no thread; it can also record what the frame clock advances.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace gz {

class OfflineAudioRenderer : public SilentAudioOutput {
 public:
  std::string_view Name() const override { return "offline"; }

  // ---- Pulling ------------------------------------------------------------------------------
  // Renders `frames` frames now and returns them interleaved (left, right, left, ...).
  std::vector<float> Render(int64_t frames);
  std::vector<float> RenderSeconds(double seconds);
  // Renders `frames` frames into a 32-bit float WAV file; false (and logged) if it cannot write.
  bool RenderToWav(const std::string& path, int64_t frames);

  // ---- Recording the frame clock ------------------------------------------------------------
  // While on, everything Advance renders is kept (Render's output is not).
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<float>& Recording() const { return recording_buffer_; }
  void ClearRecording() { recording_buffer_.clear(); }
  void Advance(double seconds) override;

 private:
  bool recording_ = false;
  std::vector<float> recording_buffer_;
};

// ---- Files and measurements -----------------------------------------------------------------
// Writes interleaved float samples at the mixer rate as a WAV file (IEEE float), atomically and
// through the game's path mapping (see engine/services/files.h); false and logged on failure.
bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int channels = 2);
// Root mean square of every sample (both channels).
float RootMeanSquare(std::span<const float> interleaved);

}  // namespace gz
