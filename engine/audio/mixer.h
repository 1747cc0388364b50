#pragma once
// The mixer: a fixed pool of voices rendered into 48 kHz float stereo, with a master bus that
// keeps everything soft (DC blocker, gentle limiter, soft clipper).
//
// Threads. Exactly one thread sends commands (the game's main thread, through AudioEngine) and
// exactly one thread at a time renders (the audio device's callback, or the main thread for the
// silent and offline outputs). They meet only in a lock-free single-producer/single-consumer
// queue, and the mixer answers only through atomics: the "ended" word of each playback and a
// few counters. Neither side ever waits for the other.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/detail/voice.h"
#include "engine/audio/sound_event.h"
#include "engine/audio/spsc_queue.h"

namespace gz {

// One message from the main thread to the mixer. A playback is named by its serial, unique for
// every Play, so late commands for an older playback of the same emitter do nothing.
struct MixerCommand {
  enum class Type : uint8_t {
    Play,             // start `event` as `serial`; the playback `previous` (if any) is cut short
    Stop,             // end `serial` at once (after a few milliseconds, so it does not click)
    StopWithFadeOut,  // end `serial` over its event's fade-out time
    SetParameter,     // parameter index `parameter` of `serial` becomes `value`
    SwitchEvent,      // `serial` goes on with `event` instead (a short cross-fade)
    SetMasterVolume,  // the master gain becomes `value` (smoothed)
  };
  Type type = Type::Play;
  uint8_t parameter = 0;
  uint32_t serial = 0;
  uint32_t previous = 0;
  float value = 0.0f;
  const SoundEvent* event = nullptr;
  // Play and SwitchEvent: where the mixer stores `serial` when the playback ends by itself, is
  // faded out or stopped, or could not get a voice. It must outlive the mixer.
  std::atomic<uint32_t>* ended = nullptr;
};

struct MixerDef {
  int voices = 64;              // sounds that can play at once
  int command_capacity = 4096;  // commands in flight between two renders
  float master_volume = 0.8f;   // below 1, so a few sounds together still have headroom
};

class Mixer {
 public:
  explicit Mixer(MixerDef def = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- Main thread (the one producer) -------------------------------------------------------
  // Queues a command; false when the queue is full (keep it and send it again later).
  bool Send(const MixerCommand& command) { return commands_.TryPush(command); }
  // Queues commands that take effect in the same render (a Play and its parameter values);
  // false, and none queued, when they do not all fit.
  bool Send(const MixerCommand* commands, size_t count) {
    return commands_.TryPushAll(commands, count);
  }

  // ---- Rendering thread (the one consumer) --------------------------------------------------
  // Applies waiting commands, then writes `frames` interleaved stereo frames (2 floats each).
  void Render(float* interleaved, int frames);

  // ---- Any thread: counters -----------------------------------------------------------------
  int ActiveVoices() const { return active_voices_.load(std::memory_order_relaxed); }
  int VoiceCapacity() const { return static_cast<int>(voices_.size()); }
  int64_t FramesRendered() const { return frames_rendered_.load(std::memory_order_relaxed); }
  // Plays that found every voice busy and were skipped, since the mixer was made.
  uint32_t SkippedPlays() const { return skipped_plays_.load(std::memory_order_relaxed); }
  // The loudest output sample of the last render (after the master bus), for meters and tests.
  float LastPeak() const { return last_peak_.load(std::memory_order_relaxed); }
  // Frames in which the master limiter turned the mix down, since the mixer was made: a mix
  // that is levelled well leaves it at 0.
  int64_t LimitedFrames() const { return limited_frames_.load(std::memory_order_relaxed); }

  // Frames rendered per inner block; commands take effect at block starts.
  static constexpr int kBlockFrames = 256;

 private:
  void ApplyCommands();
  void Apply(const MixerCommand& c);
  detail::Voice* FindPlaying(uint32_t serial);
  detail::Voice* AllocateVoice();
  void RenderBlock(float* interleaved, int frames);

  SpscQueue<MixerCommand> commands_;
  std::vector<detail::Voice> voices_;
  std::vector<float> left_, right_;

  // Master bus state (rendering thread only).
  float master_target_ = 0.8f;
  float master_gain_ = 0.8f;
  float dc_x_[2] = {0.0f, 0.0f}, dc_y_[2] = {0.0f, 0.0f};
  float limiter_env_ = 0.0f;

  std::atomic<int> active_voices_{0};
  std::atomic<int64_t> frames_rendered_{0};
  std::atomic<uint32_t> skipped_plays_{0};
  std::atomic<float> last_peak_{0.0f};
  std::atomic<int64_t> limited_frames_{0};
};

}  // namespace gz
