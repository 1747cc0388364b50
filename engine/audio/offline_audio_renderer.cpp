/*
 * Produces mixed audio on demand as sample vectors or WAV files, and measures loudness.
 * RenderSeconds and RenderToWav both go through Render, so they share its check that the renderer
 * is open, while Advance calls Pull directly. WriteWavFile and RootMeanSquare are free functions
 * that work on any interleaved float samples.
 */
#include "engine/audio/offline_audio_renderer.h"

#include <cmath>
#include <cstring>

#include "engine/audio/sound_event.h"
#include "engine/core/log.h"
#include "engine/services/files.h"

namespace gz {

std::vector<float> OfflineAudioRenderer::Render(int64_t frames) {
  std::vector<float> out;
  if (!IsOpen()) {
    Log::Warning(
        "OfflineAudioRenderer.Render: the renderer is not open; give it to "
        "AudioEngine::SetOutput first. Returning no samples.");
    return out;
  }
  Pull(frames, &out);
  return out;
}

std::vector<float> OfflineAudioRenderer::RenderSeconds(double seconds) {
  // Rounds instead of truncating, so a product landing just under a whole frame count does not
  // lose a frame.
  return Render(static_cast<int64_t>(std::llround(seconds * kAudioSampleRate)));
}

bool OfflineAudioRenderer::RenderToWav(const std::string& path, int64_t frames) {
  const std::vector<float> samples = Render(frames);
  return WriteWavFile(path, samples, kAudioChannels);
}

void OfflineAudioRenderer::Advance(double seconds) {
  // Pull gets the recording buffer only while recording_ is set, and null otherwise.
  Pull(FramesFor(seconds), recording_ ? &recording_buffer_ : nullptr);
}

namespace {
// Shifting puts the low byte first on any host: 16 becomes 10 00 00 00 in hex.
void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// The array type accepts only four-character literals; their terminating zero is not copied.
void PutTag(unsigned char* p, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(tag[i]);
}
void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int channels) {
  if (channels < 1) channels = 1;
  const uint64_t data_bytes = interleaved.size() * sizeof(float);
  // The margin of 64 covers the 36 header bytes added below, so both 32-bit size fields hold their
  // values without wrapping.
  if (data_bytes > 0xFFFFFFFFull - 64) {
    Log::Error("WriteWavFile: " + path + " would be larger than a WAV file can be; render less.");
    return false;
  }
  // A float WAV: RIFF header, "fmt " chunk with format 3 (IEEE float), then the samples.
  unsigned char header[44];
  PutTag(header, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  PutU32(header + 4, static_cast<uint32_t>(36 + data_bytes));
  PutTag(header + 8, "WAVE");
  PutTag(header + 12, "fmt ");
  PutU32(header + 16, 16);
  PutU16(header + 20, 3);
  PutU16(header + 22, static_cast<uint16_t>(channels));
  PutU32(header + 24, kAudioSampleRate);
  // Bytes per second: stereo at 48 kHz gives 4 * 48000 * 2 = 384000, and the frame size after it
  // is 8.
  PutU32(header + 28, static_cast<uint32_t>(sizeof(float) * kAudioSampleRate * channels));
  PutU16(header + 32, static_cast<uint16_t>(channels * sizeof(float)));
  PutU16(header + 34, 32);
  PutTag(header + 36, "data");
  PutU32(header + 40, static_cast<uint32_t>(data_bytes));

  // One atomic write through the game's path mapping: a failed render never leaves half a file.
  std::vector<uint8_t> bytes(sizeof header + data_bytes);
  std::memcpy(bytes.data(), header, sizeof header);
  // Samples are written as the machine stores them; every platform the game targets is
  // little-endian, as WAV requires.
  if (!interleaved.empty()) std::memcpy(bytes.data() + sizeof header, interleaved.data(), data_bytes);
  std::string why;
  if (!Files::WriteAtomic(path, bytes, &why)) {
    Log::Error("WriteWavFile: " + path + " was not written: " + why + ".");
    return false;
  }
  return true;
}

float RootMeanSquare(std::span<const float> interleaved) {
  if (interleaved.empty()) return 0.0f;
  double sum = 0.0;
  // Summing in double keeps small squares from being lost in a long render's total. Channels are
  // pooled: 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5.
  for (float s : interleaved) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(interleaved.size())));
}

}  // namespace gz
