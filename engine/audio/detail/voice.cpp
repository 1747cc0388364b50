#include "engine/audio/detail/voice.h"

#include <algorithm>
#include <cmath>

namespace gz::detail {
namespace {

// Select cross-fades take this long, so switching a room or variant never clicks.
constexpr float kSelectFadeSamples = 0.03f * kSampleRateF;

float CosTurns(float turns) {
  float p = turns + 0.25f;
  p -= std::floor(p);
  return SinTurns(p);
}

float Wrap01(float p) { return p - std::floor(p); }

template <class Fn>
void ForParts(PartState* parts, int count, int which, Fn&& fn) {
  if (which < 0) {
    for (int i = 0; i < count; ++i) fn(parts[i]);
  } else if (which < count) {
    fn(parts[which]);
  }
}

// ---- Per-block generators ------------------------------------------------------------------

// The curve of one envelope segment over m samples from position t0 (in units of the
// segment). N > 0: exactly N samples, a whole control block — the usual case inside a long
// attack, decay or release — which the compiler vectorises; 0: m samples.
template <int N>
void SegmentCurve(PartState::Stage stage, float* __restrict out, int m, float t0, float inv,
                  float from, float to) {
  using Stage = PartState::Stage;
  const int count = N > 0 ? N : m;
  const float span = to - from;
  switch (stage) {
    case Stage::Attack:  // smoothstep: no corner at either end
      for (int k = 0; k < count; ++k) {
        const float t = t0 + static_cast<float>(k) * inv;
        out[k] = from + span * (t * t * (3.0f - 2.0f * t));
      }
      break;
    case Stage::Decay:  // eases out, like a natural decay
      for (int k = 0; k < count; ++k) {
        const float t = t0 + static_cast<float>(k) * inv;
        out[k] = from + span * (t * (2.0f - t));
      }
      break;
    case Stage::Release:  // lands on silence with zero slope
      for (int k = 0; k < count; ++k) {
        const float u = 1.0f - (t0 + static_cast<float>(k) * inv);
        out[k] = from * u * u;
      }
      break;
    default:
      break;
  }
}

// Envelope levels for the next n samples, moving the part through its stages. Each stage runs
// as one tight loop up to its end, the gate's end or the block's end. The gate counts down
// first, so a note held for g samples sounds for exactly g samples before its release.
void FillEnvelope(PartState& p, float* env, int n) {
  using Stage = PartState::Stage;
  int i = 0;
  while (i < n) {
    if (p.stage == Stage::Idle) {
      std::fill(env + i, env + n, 0.0f);
      return;
    }
    if (p.gate_left == 0 && p.stage != Stage::Release) {
      p.stage = Stage::Release;
      p.seg_from = p.level;
      p.seg_to = 0.0f;
      p.seg_len = p.release;
      p.seg_pos = 0;
    }
    int m = n - i;
    if (p.gate_left > 0 && p.stage != Stage::Release)
      m = static_cast<int>(std::min<int64_t>(m, p.gate_left));
    if (p.stage == Stage::Sustain) {
      std::fill(env + i, env + i + m, p.level);
    } else {
      m = static_cast<int>(std::min<int64_t>(m, p.seg_len - p.seg_pos));
      const float inv = 1.0f / static_cast<float>(p.seg_len);
      const float t0 = static_cast<float>(p.seg_pos + 1) * inv;
      float* out = env + i;
      if (m == kControlSamples)
        SegmentCurve<kControlSamples>(p.stage, out, m, t0, inv, p.seg_from, p.seg_to);
      else
        SegmentCurve<0>(p.stage, out, m, t0, inv, p.seg_from, p.seg_to);
      p.level = out[m - 1];
      p.seg_pos += m;
      if (p.seg_pos >= p.seg_len) {
        switch (p.stage) {
          case Stage::Attack:
            p.level = 1.0f;
            p.stage = Stage::Decay;
            p.seg_from = 1.0f;
            p.seg_to = p.layer->envelope.sustain;
            p.seg_len = p.decay;
            p.seg_pos = 0;
            break;
          case Stage::Decay:
            p.level = p.seg_to;
            p.stage = Stage::Sustain;
            break;
          case Stage::Release:
            p.level = 0.0f;
            p.stage = Stage::Idle;
            break;
          default:
            break;
        }
      }
    }
    if (p.gate_left > 0) p.gate_left -= std::min<int64_t>(p.gate_left, m);
    i += m;
  }
}

// Generators fill whole control blocks (kControlSamples, a fixed count the compiler can
// vectorise) into local buffers; only the first n samples are used. Phases come in closed form
// from the block's start, not as a running sum, so no sample waits for the one before.
void FillPhases(PartState& p, float* phase, int n, float inc_end) {
  const float inc0 = p.inc;
  const float dinc = (inc_end - inc0) / static_cast<float>(n);
  const float ph0 = p.phase;
  for (int i = 0; i < kControlSamples; ++i) {
    const float k = static_cast<float>(i + 1);
    const float ph = ph0 + inc0 * k + dinc * (0.5f * k * (k + 1.0f));
    phase[i] = ph - static_cast<float>(static_cast<int>(ph));  // ph >= 0: truncation is floor
  }
  p.phase = phase[n - 1];
  p.inc = inc_end;
}

void FillOscillator(PartState& p, float* out, int n, float inc_end) {
  const Wave wave = p.layer->wave;
  if (wave == Wave::WhiteNoise || wave == Wave::PinkNoise) {
    p.noise.Fill(out, kControlSamples);
    if (wave == Wave::PinkNoise) p.pink.Process(out, n);
    return;
  }
  // The edge correction uses the block's mean step; the step changes far too little within a
  // block for the difference to matter.
  const float inv_dt = 1.0f / std::max(1e-6f, 0.5f * (p.inc + inc_end));
  float ph[kControlSamples];
  FillPhases(p, ph, n, inc_end);
  switch (wave) {
    case Wave::Sine:
      for (int i = 0; i < kControlSamples; ++i) out[i] = SinTurns(ph[i]);
      break;
    case Wave::Triangle:
      for (int i = 0; i < kControlSamples; ++i) out[i] = 4.0f * std::fabs(ph[i] - 0.5f) - 1.0f;
      break;
    case Wave::Saw:
      for (int i = 0; i < kControlSamples; ++i)
        out[i] = 2.0f * ph[i] - 1.0f - PolyBlep(ph[i], inv_dt);
      break;
    case Wave::Square: {
      const float pw = p.layer->pulse_width;
      for (int i = 0; i < kControlSamples; ++i) {
        float down = ph[i] - pw + 1.0f;
        down -= static_cast<float>(static_cast<int>(down));
        out[i] = std::copysign(1.0f, pw - ph[i]) + PolyBlep(ph[i], inv_dt) - PolyBlep(down, inv_dt);
      }
      break;
    }
    default:
      break;
  }
}

// Adds osc * env into the channels with the gains ramping linearly across the block. Full
// blocks (nearly all of them) take the fixed-count version, which vectorises.
// Without kEnvelope the level does not change over the block and is already in the gains.
template <int N, bool kEnvelope>  // N > 0: exactly N samples; 0: n samples
void MixInto(float* __restrict left, float* __restrict right, const float* __restrict osc,
             const float* __restrict env, float gl, float dl, float gr, float dr, int n) {
  const int count = N > 0 ? N : n;
  for (int i = 0; i < count; ++i) {
    const float s = kEnvelope ? osc[i] * env[i] : osc[i];
    const float k = static_cast<float>(i + 1);
    left[i] += s * (gl + dl * k);
    right[i] += s * (gr + dr * k);
  }
}

void ApplyFilter(PartState& p, float* x, int n) {
  const Filter& f = p.layer->filter;
  if (f.mode == SoundFilter::None) return;
  const SvfOutput output = f.mode == SoundFilter::LowPass    ? SvfOutput::LowPass
                           : f.mode == SoundFilter::BandPass ? SvfOutput::BandPass
                                                            : SvfOutput::HighPass;
  const float cutoff = f.cutoff * FastExp2(p.mod_cutoff + f.envelope * p.level);
  if (cutoff != p.filter_cutoff) {
    p.filter = SvfCoefficients::Make(cutoff, f.resonance, output);
    p.filter_cutoff = cutoff;
  }
  p.svf.Process(x, n, p.filter);
}

}  // namespace

// ---- Life ------------------------------------------------------------------------------------

void Voice::Start(const SoundEvent* event, uint32_t serial, std::atomic<uint32_t>* ended) {
  event_ = event;
  serial_ = serial;
  ended_ = ended;
  active_ = true;
  fresh_ = true;
  time_ = 0;
  fade_pos_ = fade_len_ = 0;
  fade_from_ = 1.0f;
  fade_cosine_ = false;
  // A hash of the serial: different for every play, the same on every run.
  uint32_t h = serial * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  variation_ = event->pitch_variation * (static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f);

  layer_count_ = std::min(static_cast<int>(event->layers.size()), kMaxSoundParts);
  const int tracks =
      std::min(static_cast<int>(event->sequence.tracks.size()), kMaxSoundParts - layer_count_);
  part_count_ = layer_count_ + tracks;
  for (int i = 0; i < part_count_; ++i) {
    PartState& p = parts_[i];
    p = PartState{};
    if (i < layer_count_) {
      p.layer = &event->layers[static_cast<size_t>(i)];
      p.next_start = SamplesOf(p.layer->start);
    } else {
      p.track = &event->sequence.tracks[static_cast<size_t>(i - layer_count_)];
      p.layer = &p.track->instrument;
    }
    p.attack = AttackSamples(p.layer->envelope);
    p.decay = DecaySamples(p.layer->envelope);
    p.release = ReleaseSamples(p.layer->envelope);
    // Different noise per part and per play, so layered noises do not cancel or repeat.
    p.noise.Seed(0x9E3779B9u * (serial * 31u + static_cast<uint32_t>(i) + 1u));
  }

  param_count_ = std::min(static_cast<int>(event->parameters.size()), kMaxSoundParameters);
  route_count_ = 0;
  for (int i = 0; i < param_count_; ++i) {
    const Parameter& def = event->parameters[static_cast<size_t>(i)];
    ParamState& ps = params_[i];
    ps.target = ps.current = ps.last_trigger = def.initial;
    ps.tau = def.smoothing * kSampleRateF;
    ps.min = def.min;
    ps.inv_range = def.max > def.min ? 1.0f / (def.max - def.min) : 0.0f;
    for (const Modulation& m : def.drives) {
      if (route_count_ >= kMaxSoundDrives) break;
      Route& r = routes_[route_count_++];
      r.param = static_cast<uint8_t>(i);
      r.drive = m.drive;
      r.part = static_cast<int8_t>(m.layer >= 0 ? m.layer
                                                : (m.track >= 0 ? layer_count_ + m.track : -1));
      r.at_min = m.at_min;
      r.at_max = m.at_max;
      r.value = m.value;
    }
  }

  seq_done_ = tracks == 0;
  step_samples_ = StepSamples(event->sequence);
  seq_steps_ = std::max(1, event->sequence.length);
  seq_step_ = 0;
  seq_pos_ = 0.0;
  tempo_ = 1.0;
  for (int i = 0; i < param_count_; ++i) UpdateGates(i);
}

void Voice::Detach(int64_t fade_samples) {
  ended_ = nullptr;
  FadeOut(fade_samples, false);
}

void Voice::FadeOut(int64_t samples, bool cosine) {
  samples = std::max<int64_t>(samples, 1);
  if (fading()) {
    if (samples >= fade_left()) return;
    fade_from_ = FadeGainAt(fade_pos_);
  } else {
    fade_from_ = 1.0f;
  }
  fade_len_ = samples;
  fade_pos_ = 0;
  fade_cosine_ = cosine;
}

float Voice::FadeGainAt(int64_t pos) const {
  if (fade_len_ <= 0) return 1.0f;
  const float t = std::min(1.0f, static_cast<float>(pos) / static_cast<float>(fade_len_));
  return fade_cosine_ ? fade_from_ * 0.5f * (1.0f + CosTurns(0.5f * t)) : fade_from_ * (1.0f - t);
}

void Voice::Finish() {
  if (ended_) ended_->store(serial_, std::memory_order_release);
  ended_ = nullptr;
  active_ = false;
}

// ---- Parameters ------------------------------------------------------------------------------

void Voice::SetParameter(int index, float value) {
  if (index < 0 || index >= param_count_) return;
  const Parameter& def = event_->parameters[static_cast<size_t>(index)];
  ParamState& ps = params_[index];
  ps.target = std::clamp(value, def.min, def.max);
  if (fresh_) {
    ps.current = ps.last_trigger = ps.target;
    UpdateGates(index);
    return;
  }
  UpdateGates(index);
  bool triggered = false;
  for (int r = 0; r < route_count_; ++r) {
    const Route& route = routes_[r];
    if (route.param != index || route.drive != Drive::Retrigger) continue;
    const float moved = std::fabs(ps.target - ps.last_trigger);
    if (moved == 0.0f || moved < route.value) continue;
    ForParts(parts_, layer_count_, route.part,
             [&](PartState& p) { NoteOn(p, p.layer->pitch, SamplesOf(p.layer->length), 1.0f); });
    triggered = true;
  }
  if (triggered) ps.last_trigger = ps.target;
}

// A part's gate is open while every Gate drive on it is satisfied.
void Voice::UpdateGates(int param) {
  for (int r = 0; r < route_count_; ++r) {
    if (routes_[r].param != param || routes_[r].drive != Drive::Gate) continue;
    ForParts(parts_, part_count_, routes_[r].part, [&](PartState& p) {
      const int index = static_cast<int>(&p - parts_);
      bool open = true;
      for (int q = 0; q < route_count_; ++q) {
        const Route& g = routes_[q];
        if (g.drive == Drive::Gate && (g.part < 0 || g.part == index))
          open = open && params_[g.param].target >= g.value;
      }
      if (open == p.gate_open) return;
      p.gate_open = open;
      if (fresh_) return;
      if (!open) {
        if (!p.Idle()) p.gate_left = 0;  // release from wherever the note is
      } else if (!p.track && p.reached_start) {
        NoteOn(p, p.layer->pitch, SamplesOf(p.layer->length), 1.0f);
      }
    });
  }
}

void Voice::NoteOn(PartState& p, float hz, int64_t gate, float velocity) {
  if (stopping()) return;
  if (p.Idle()) {
    p.snap = true;
    p.level = 0.0f;
    p.vibrato_phase = 0.0f;
    p.tremolo_phase = 0.0f;
  }
  p.note_hz = hz;
  p.velocity = velocity;
  p.gate_left = gate;
  p.note_age = 0;
  // Attack from the current level: a note started again while it still sounds never clicks.
  p.stage = PartState::Stage::Attack;
  p.seg_from = p.level;
  p.seg_to = 1.0f;
  p.seg_len = p.attack;
  p.seg_pos = 0;
}

// ---- Schedule ----------------------------------------------------------------------------------

int64_t Voice::SamplesToStep() const {
  const double left = (seq_step_ - seq_pos_) * static_cast<double>(step_samples_) / tempo_;
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(left - 1e-6)));
}

int64_t Voice::SamplesToNextEvent() const {
  int64_t n = kControlSamples;
  for (int i = 0; i < layer_count_; ++i)
    if (parts_[i].next_start >= 0) n = std::min(n, parts_[i].next_start - time_);
  if (!seq_done_) n = std::min(n, SamplesToStep());
  if (fading()) n = std::min(n, fade_left());
  return std::max<int64_t>(1, n);
}

void Voice::FireDueEvents() {
  for (int i = 0; i < layer_count_; ++i) {
    PartState& p = parts_[i];
    if (p.next_start != time_) continue;
    p.reached_start = true;
    if (p.gate_open) NoteOn(p, p.layer->pitch, SamplesOf(p.layer->length), 1.0f);
    p.next_start = event_->loop && p.layer->repeat > 0.0f
                       ? p.next_start + std::max<int64_t>(1, SamplesOf(p.layer->repeat))
                       : -1;
  }
  while (!seq_done_ && seq_pos_ >= seq_step_ - 1e-9) {
    if (seq_step_ == seq_steps_) {
      if (!event_->loop) {
        seq_done_ = true;
        break;
      }
      seq_pos_ -= seq_steps_;
      seq_step_ = 0;
      for (int i = layer_count_; i < part_count_; ++i) parts_[i].note_cursor = 0;
      continue;
    }
    FireStep(seq_step_++);
  }
}

void Voice::FireStep(int step) {
  for (int i = layer_count_; i < part_count_; ++i) {
    PartState& p = parts_[i];
    const std::vector<Note>& notes = p.track->notes;
    while (p.note_cursor < notes.size() && notes[p.note_cursor].step < step) ++p.note_cursor;
    while (p.note_cursor < notes.size() && notes[p.note_cursor].step == step) {
      const Note& note = notes[p.note_cursor++];
      if (p.gate_open)
        NoteOn(p, note.pitch, NoteGateSamples(note, *p.track, step_samples_), note.velocity);
    }
  }
}

bool Voice::Finished() const {
  if (fade_len_ > 0 && fade_pos_ >= fade_len_) return true;
  if (event_->loop) return false;
  for (int i = 0; i < layer_count_; ++i)
    if (parts_[i].next_start >= 0) return false;
  // The sequence counts as over once its last step has run out, even before FireDueEvents
  // marks it, so a render that ends on that very sample already reports the end.
  if (!seq_done_ && !(seq_step_ >= seq_steps_ && seq_pos_ >= seq_steps_ - 1e-9)) return false;
  for (int i = 0; i < part_count_; ++i)
    if (!parts_[i].Idle()) return false;
  return true;
}

// ---- Rendering -------------------------------------------------------------------------------

void Voice::UpdateControl(int n) {
  const float fn = static_cast<float>(n);
  for (int i = 0; i < param_count_; ++i) {
    ParamState& ps = params_[i];
    if (fresh_ || ps.tau <= 0.0f)
      ps.current = ps.target;
    else
      ps.current += (ps.target - ps.current) * fn / (ps.tau + fn);
  }
  for (int i = 0; i < part_count_; ++i) {
    PartState& p = parts_[i];
    p.mod_pitch = variation_;
    p.mod_volume = 1.0f;
    p.mod_cutoff = 0.0f;
    p.mod_pan = 0.0f;
    p.select_target = 1.0f;
  }
  double tempo = 1.0;
  for (int r = 0; r < route_count_; ++r) {
    const Route& route = routes_[r];
    const ParamState& ps = params_[route.param];
    const float v =
        route.at_min + (route.at_max - route.at_min) * ((ps.current - ps.min) * ps.inv_range);
    switch (route.drive) {
      case Drive::Pitch:
        ForParts(parts_, part_count_, route.part, [&](PartState& p) { p.mod_pitch += v; });
        break;
      case Drive::Volume:
        ForParts(parts_, part_count_, route.part,
                 [&](PartState& p) { p.mod_volume *= std::max(0.0f, v); });
        break;
      case Drive::Cutoff:
        ForParts(parts_, part_count_, route.part, [&](PartState& p) { p.mod_cutoff += v; });
        break;
      case Drive::Pan:
        ForParts(parts_, part_count_, route.part, [&](PartState& p) { p.mod_pan += v; });
        break;
      case Drive::Tempo:
        tempo *= std::max(0.05f, v);
        break;
      case Drive::Select: {
        // The raw value, not the smoothed one: gliding from room 1 to 4 must not pass 2 and 3.
        const bool on = std::lround(ps.target) == std::lround(route.value);
        if (!on)
          ForParts(parts_, part_count_, route.part, [](PartState& p) { p.select_target = 0.0f; });
        break;
      }
      case Drive::Gate:
      case Drive::Retrigger:
        break;
    }
  }
  tempo_ = tempo;
  for (int i = 0; i < part_count_; ++i) {
    PartState& p = parts_[i];
    if (fresh_)
      p.select_gain = p.select_target;
    else
      p.select_gain += (p.select_target - p.select_gain) * fn / (kSelectFadeSamples + fn);
  }
}

void Voice::RenderPart(PartState& p, float* left, float* right, int n, float fade_end) {
  if (p.Idle()) {
    p.snap = true;
    return;
  }
  const Layer& l = *p.layer;
  const int64_t age_end = p.note_age + n;

  float semitones = p.mod_pitch;
  if (l.glide.time > 0.0f && l.glide.semitones != 0.0f) {
    const float glide = l.glide.time * kSampleRateF;
    if (static_cast<float>(age_end) < glide) {
      const float rest = 1.0f - static_cast<float>(age_end) / glide;
      semitones += l.glide.semitones * rest * rest;
    }
  }
  if (l.vibrato.rate > 0.0f && l.vibrato.depth > 0.0f) {
    p.vibrato_phase =
        Wrap01(p.vibrato_phase + static_cast<float>(n) * l.vibrato.rate / kSampleRateF);
    const float delay = l.vibrato.delay * kSampleRateF;
    const float depth = l.vibrato.depth *
                        (delay > 0.0f ? std::min(1.0f, static_cast<float>(age_end) / delay) : 1.0f);
    semitones += depth * SinTurns(p.vibrato_phase);
  }
  const float hz = p.note_hz * FastExp2(semitones * (1.0f / 12.0f));
  const float inc_end = std::min(hz / kSampleRateF, 0.45f);

  float gain = event_->volume * l.gain * p.velocity * p.mod_volume * p.select_gain * fade_end;
  if (l.tremolo.rate > 0.0f && l.tremolo.depth > 0.0f) {
    p.tremolo_phase =
        Wrap01(p.tremolo_phase + static_cast<float>(n) * l.tremolo.rate / kSampleRateF);
    gain *= 1.0f - l.tremolo.depth * 0.5f * (1.0f - CosTurns(p.tremolo_phase));
  }
  // Equal-power pan: a sound moving across keeps its loudness.
  const float pan = std::clamp(l.pan + p.mod_pan, -1.0f, 1.0f);
  const float angle = (pan + 1.0f) * 0.125f;  // turns: 0 .. a quarter
  const float target_left = gain * CosTurns(angle);
  const float target_right = gain * SinTurns(angle);
  if (p.snap) {
    p.inc = inc_end;
    p.gain_left = target_left;
    p.gain_right = target_right;
    p.snap = false;
  }

  float env_buffer[kControlSamples];
  float osc[kControlSamples];
  // Silent all through the block: a note resting at a sustain of 0 (drums, plucks) or the
  // release after one. No note starts inside a block, so nothing can sound before it ends.
  const bool silent = (p.stage == PartState::Stage::Sustain && p.level == 0.0f) ||
                      (p.stage == PartState::Stage::Release && p.seg_from == 0.0f);
  // A sustained note (the usual state of a held sound) needs no envelope buffer.
  const bool steady = p.stage == PartState::Stage::Sustain && (p.gate_left < 0 || p.gate_left > n);
  const float* env = steady ? nullptr : env_buffer;
  if (steady) {
    if (p.gate_left > 0) p.gate_left -= n;
  } else {
    FillEnvelope(p, env_buffer, n);
  }
  if (silent) {
    // Only the clocks move on. The oscillator keeps its phase running; the noise and the
    // filter simply wait, which nobody can hear under a silent envelope.
    p.phase = Wrap01(p.phase + 0.5f * (p.inc + inc_end) * static_cast<float>(n));
    p.inc = inc_end;
    p.gain_left = target_left;
    p.gain_right = target_right;
    p.note_age = age_end;
    return;
  }
  FillOscillator(p, osc, n, inc_end);
  ApplyFilter(p, osc, n);

  const float level = steady ? p.level : 1.0f;
  const float gl = p.gain_left * level, gr = p.gain_right * level;
  const float dl = (target_left * level - gl) / static_cast<float>(n);
  const float dr = (target_right * level - gr) / static_cast<float>(n);
  if (n == kControlSamples) {
    if (steady)
      MixInto<kControlSamples, false>(left, right, osc, env, gl, dl, gr, dr, n);
    else
      MixInto<kControlSamples, true>(left, right, osc, env, gl, dl, gr, dr, n);
  } else {
    if (steady)
      MixInto<0, false>(left, right, osc, env, gl, dl, gr, dr, n);
    else
      MixInto<0, true>(left, right, osc, env, gl, dl, gr, dr, n);
  }
  p.gain_left = target_left;
  p.gain_right = target_right;
  p.note_age = age_end;
}

bool Voice::Render(float* left, float* right, int frames) {
  if (!active_) return false;
  int done = 0;
  while (done < frames) {
    FireDueEvents();
    if (Finished()) return false;
    const int n = static_cast<int>(std::min<int64_t>(frames - done, SamplesToNextEvent()));
    const bool stepping = !seq_done_;
    const int64_t to_step = stepping ? SamplesToStep() : 0;
    const double step_inc = tempo_ / static_cast<double>(step_samples_);
    UpdateControl(n);
    const float fade_end = fading() ? FadeGainAt(fade_pos_ + n) : 1.0f;
    for (int i = 0; i < part_count_; ++i)
      RenderPart(parts_[i], left + done, right + done, n, fade_end);
    time_ += n;
    done += n;
    if (fading()) fade_pos_ += n;
    if (stepping)
      seq_pos_ = n == to_step ? static_cast<double>(seq_step_) : seq_pos_ + n * step_inc;
    fresh_ = false;
  }
  return !Finished();
}

}  // namespace gz::detail
