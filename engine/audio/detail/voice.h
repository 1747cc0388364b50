#pragma once
// One playing sound event inside the mixer (audio thread only). A voice owns a fixed set of
// parts, one per layer and per sequencer track, and never allocates.
//
// Timing is counted in samples from the voice's start, so a one-shot ends on exactly the sample
// SoundEvent::Length() names. Work is split into control blocks of at most kControlSamples (and
// never across a scheduled note start): parameters, pitch, gain and filter are recomputed once
// per block, and gain and pitch then ramp linearly to the new values across the block, which is
// what keeps parameter changes free of zipper noise.

#include <atomic>
#include <cstdint>

#include "engine/audio/detail/dsp.h"
#include "engine/audio/sound_event.h"

namespace gz::detail {

inline constexpr int kControlSamples = 64;
// A voice replaced by a switch of event fades out this long while the new one starts.
inline constexpr int64_t kSwitchFadeSamples = kAudioSampleRate / 50;  // 20 ms

struct PartState {
  enum class Stage : uint8_t { Idle, Attack, Decay, Sustain, Release };

  const Layer* layer = nullptr;                // the layer, or the track's instrument
  const Track* track = nullptr;                // set for sequencer tracks
  int64_t attack = 1, decay = 1, release = 1;  // envelope stage lengths, samples

  // Schedule of a layer's notes (voice time, samples); -1 when no more are due.
  int64_t next_start = -1;
  bool reached_start = false;
  size_t note_cursor = 0;  // tracks: next note in Track::notes

  // The current note.
  float note_hz = 440.0f;
  float velocity = 1.0f;
  int64_t gate_left = 0;  // samples until release; -1 held
  int64_t note_age = 0;

  // Envelope.
  Stage stage = Stage::Idle;
  int64_t seg_pos = 0, seg_len = 1;
  float seg_from = 0.0f, seg_to = 0.0f;
  float level = 0.0f;

  // Generators.
  float phase = 0.0f;
  float inc = 0.0f;  // phase per sample at the end of the last block
  NoiseLanes noise;
  PinkFilter pink;
  SvfState svf;
  SvfCoefficients filter;  // for filter_cutoff, kept while the cutoff does not move
  float filter_cutoff = -1.0f;
  float vibrato_phase = 0.0f;
  float tremolo_phase = 0.0f;

  // Gains at the end of the last block (ramp start of the next).
  float gain_left = 0.0f, gain_right = 0.0f;
  bool snap = true;  // the next block jumps to its gains instead of ramping (silent start)
  float select_gain = 1.0f;

  // Per-block results of the parameter routes.
  float mod_pitch = 0.0f, mod_volume = 1.0f, mod_cutoff = 0.0f, mod_pan = 0.0f;
  float select_target = 1.0f;
  bool gate_open = true;

  bool Idle() const { return stage == Stage::Idle; }
};

// A parameter's drive, resolved against the event once at the voice's start.
struct Route {
  uint8_t param = 0;
  Drive drive = Drive::Volume;
  int8_t part = -1;  // -1: every part
  float at_min = 0.0f, at_max = 1.0f, value = 0.0f;
};

class Voice {
 public:
  // ---- Life (called by the mixer) ---------------------------------------------------------
  void Start(const SoundEvent* event, uint32_t serial, std::atomic<uint32_t>* ended);
  // Stops reporting to its emitter and fades out quickly (or keeps a fade already running).
  void Detach(int64_t fade_samples);
  // Fades out over `samples` (shortening, never lengthening, a fade already running). A cosine
  // fade is the event's own fade-out: the music goes on under it. A linear one is a stop's
  // few milliseconds that only round off what sounds, so no note starts inside it: a note cut
  // off as soon as it began would be a burst out of silence.
  void FadeOut(int64_t samples, bool cosine);
  void SetParameter(int index, float value);

  // Adds `frames` samples into the two channel buffers; returns false once the voice ended.
  bool Render(float* left, float* right, int frames);
  // Tells the emitter the playback ended (if it still listens) and frees the voice.
  void Finish();

  // ---- State ------------------------------------------------------------------------------
  bool active() const { return active_; }
  bool reporting() const { return ended_ != nullptr; }
  bool fading() const { return fade_len_ > 0; }
  bool stopping() const { return fading() && !fade_cosine_; }  // no note starts
  int64_t fade_left() const { return fade_len_ - fade_pos_; }
  uint32_t serial() const { return serial_; }
  const SoundEvent* event() const { return event_; }
  float ParameterTarget(int index) const { return params_[index].target; }

 private:
  struct ParamState {
    float target = 0.0f, current = 0.0f;
    float tau = 0.0f;  // smoothing time, samples
    float min = 0.0f, inv_range = 0.0f;
    float last_trigger = 0.0f;
  };

  int64_t SamplesToNextEvent() const;
  int64_t SamplesToStep() const;
  void FireDueEvents();
  void FireStep(int step);
  void UpdateControl(int n);
  void UpdateGates(int param);
  void NoteOn(PartState& p, float hz, int64_t gate, float velocity);
  void RenderPart(PartState& p, float* left, float* right, int n, float fade_end);
  bool Finished() const;
  float FadeGainAt(int64_t pos) const;

  const SoundEvent* event_ = nullptr;
  std::atomic<uint32_t>* ended_ = nullptr;
  uint32_t serial_ = 0;
  bool active_ = false;
  bool fresh_ = true;  // nothing rendered yet: parameter values jump instead of gliding
  int64_t time_ = 0;
  float variation_ = 0.0f;  // semitones this play is shifted by (SoundEvent::pitch_variation)

  PartState parts_[kMaxSoundParts];
  int part_count_ = 0;
  int layer_count_ = 0;
  ParamState params_[kMaxSoundParameters];
  int param_count_ = 0;
  Route routes_[kMaxSoundDrives];
  int route_count_ = 0;

  // Sequencer.
  int64_t step_samples_ = 1;
  int seq_steps_ = 0;
  int seq_step_ = 0;      // the step that fires next
  double seq_pos_ = 0.0;  // position in steps; step k fires when it reaches k
  double tempo_ = 1.0;    // factor from Tempo drives
  bool seq_done_ = true;

  // Fade-out (stop, detach, switch).
  int64_t fade_pos_ = 0, fade_len_ = 0;
  float fade_from_ = 1.0f;  // gain when the fade began (a shortened fade starts where it was)
  bool fade_cosine_ = false;
};

}  // namespace gz::detail
