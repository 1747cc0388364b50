#pragma once
// Small signal-processing pieces of the synthesiser, inline so the voice loops can be unrolled.
// Everything works on 32-bit floats at the fixed mixer rate.

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/audio/sound_event.h"

namespace gz::detail {

inline constexpr float kTwoPi = 6.28318530717958647692f;
inline constexpr double kSampleRateD = static_cast<double>(kAudioSampleRate);
inline constexpr float kSampleRateF = static_cast<float>(kAudioSampleRate);

// ---- Timing shared by the voice and SoundEvent::Length, so both agree to the sample ------
inline constexpr int64_t kMinAttackSamples = kAudioSampleRate / 500;   // 2 ms
inline constexpr int64_t kMinReleaseSamples = kAudioSampleRate / 200;  // 5 ms
// A hard stop still fades this long, so cutting a sound never clicks.
inline constexpr int64_t kDeclickSamples = kAudioSampleRate / 200;  // 5 ms

inline int64_t SamplesOf(double seconds) {
  if (!(seconds > 0.0)) return 0;
  if (std::isinf(seconds)) return -1;  // held
  return static_cast<int64_t>(std::llround(seconds * kSampleRateD));
}
inline int64_t AttackSamples(const Envelope& e) {
  const int64_t n = SamplesOf(e.attack);
  return n < kMinAttackSamples ? kMinAttackSamples : n;
}
inline int64_t DecaySamples(const Envelope& e) {
  const int64_t n = SamplesOf(e.decay);
  return n < 1 ? 1 : n;
}
inline int64_t ReleaseSamples(const Envelope& e) {
  const int64_t n = SamplesOf(e.release);
  return n < kMinReleaseSamples ? kMinReleaseSamples : n;
}
// Whole samples per sequencer step. Rounding up costs well under 0.1 % of tempo and lets the
// voice and Length() place every step on the same sample.
inline int64_t StepSamples(const Sequence& s) {
  const double per_step = kSampleRateD * 60.0 / (static_cast<double>(s.tempo) * s.steps_per_beat);
  const int64_t n = static_cast<int64_t>(std::ceil(per_step - 1e-9));
  return n < 1 ? 1 : n;
}
// Samples a sequenced note is held before its release.
inline int64_t NoteGateSamples(const Note& n, const Track& t, int64_t step_samples) {
  const int64_t g =
      static_cast<int64_t>(std::llround(static_cast<double>(n.length) * step_samples * t.gate));
  return g < 1 ? 1 : g;
}

// 2^x, for pitch and cutoff factors (relative error below 3e-6, a few thousandths of a cent).
inline float FastExp2(float x) {
  x = x < -120.0f ? -120.0f : (x > 120.0f ? 120.0f : x);
  const float whole = std::nearbyint(x);
  const float f = x - whole;  // [-0.5, 0.5]
  const float p =
      1.0f + f * (0.69314718f +
                  f * (0.24022651f + f * (0.05550411f + f * (0.00961813f + f * 0.00133336f))));
  const uint32_t bits = static_cast<uint32_t>(static_cast<int32_t>(whole) + 127) << 23;
  return p * std::bit_cast<float>(bits);
}

// ---- Oscillators -------------------------------------------------------------------------
// sin(2 pi phase) for phase in [0, 1), without branches so a block of them vectorises. A
// triangle of the same phase, 4|frac(p + 3/4) - 1/2| - 1, runs linearly through [-1, 1] exactly
// where the sine is monotonic, so sin(2 pi p) = sin(pi/2 * triangle); a 7th-order odd
// polynomial (its last term tuned to land exactly on 1) does the rest: error below 2e-5.
inline float SinTurns(float phase) {
  float t = phase + 0.75f;
  t -= static_cast<float>(static_cast<int>(t));  // t > 0: truncation is floor
  const float s = 4.0f * std::fabs(t - 0.5f) - 1.0f;
  const float s2 = s * s;
  return s * (1.5707963f + s2 * (-0.6459641f + s2 * (0.0796926f + s2 * -0.0045248f)));
}

// Band-limited step correction: smooths the jump of a saw or square over one sample on each
// side, which removes the harsh aliasing a naive edge makes.
// Written without branches (max(0, v) as (v + |v|) / 2) so blocks of it vectorise; with dt
// below one half at most one of the two terms is non-zero.
inline float PolyBlep(float t, float inv_dt) {
  const float u = 1.0f - t * inv_dt;           // > 0 just after the edge
  const float v = 1.0f + (t - 1.0f) * inv_dt;  // > 0 just before it
  const float after = 0.5f * (u + std::fabs(u));
  const float before = 0.5f * (v + std::fabs(v));
  return before * before - after * after;
}

// xorshift32: cheap white noise that is the same on every run.
inline float WhiteNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
}

// Pink (-3 dB per octave) noise from white noise through three leaky integrators; softer to
// the ear than white noise, so rubbing and water sounds stay gentle.
struct PinkFilter {
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
  float Process(float white) {
    b0 = 0.99765f * b0 + white * 0.0990460f;
    b1 = 0.96300f * b1 + white * 0.2965164f;
    b2 = 0.57000f * b2 + white * 1.0526913f;
    return (b0 + b1 + b2 + white * 0.1848f) * 0.22f;
  }
};

// ---- Filter ----------------------------------------------------------------------------------
// Trapezoidal state-variable filter: stays stable and smooth while its cutoff moves, which a
// plain biquad does not when a parameter sweeps it. Written as its 2x2 state update
//   s' = M s + B x,   y = C s + D x
// (the textbook form expanded), so each sample waits on one multiply-add of the last, not on
// the five chained steps of the usual formulation.
enum class SvfOutput : uint8_t { LowPass, BandPass, HighPass };

struct SvfCoefficients {
  float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f, b1 = 0.0f, b2 = 0.0f;
  float c1 = 0.0f, c2 = 0.0f, d = 1.0f;  // the chosen output

  static SvfCoefficients Make(float cutoff_hz, float q, SvfOutput output) {
    const float max_hz = kSampleRateF * 0.45f;
    cutoff_hz = cutoff_hz < 20.0f ? 20.0f : (cutoff_hz > max_hz ? max_hz : cutoff_hz);
    const float g = std::tan(3.14159265f * cutoff_hz / kSampleRateF);
    const float k = 1.0f / (q < 0.3f ? 0.3f : q);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    SvfCoefficients c;
    // band = a1 s1 - a2 s2 + a2 x;  low = a2 s1 + (1 - a3) s2 + a3 x;  high = x - k band - low
    c.m11 = 2.0f * a1 - 1.0f;
    c.m12 = -2.0f * a2;
    c.b1 = 2.0f * a2;
    c.m21 = 2.0f * a2;
    c.m22 = 1.0f - 2.0f * a3;
    c.b2 = 2.0f * a3;
    switch (output) {
      case SvfOutput::LowPass:
        c.c1 = a2, c.c2 = 1.0f - a3, c.d = a3;
        break;
      case SvfOutput::BandPass:
        c.c1 = a1, c.c2 = -a2, c.d = a2;
        break;
      case SvfOutput::HighPass:
        c.c1 = -k * a1 - a2, c.c2 = k * a2 - (1.0f - a3), c.d = 1.0f - k * a2 - a3;
        break;
    }
    return c;
  }
};

struct SvfState {
  float s1 = 0.0f, s2 = 0.0f;

  // Filters x in place. Two samples per step: both outputs and the state after them come
  // straight from the state before (through M^2, CM, MB and CB), which halves the chain each
  // sample waits on. Same filter, same numbers up to rounding.
  void Process(float* x, int n, const SvfCoefficients& c) {
    // Two-step coefficients.
    const float q11 = c.m11 * c.m11 + c.m12 * c.m21, q12 = c.m11 * c.m12 + c.m12 * c.m22;
    const float q21 = c.m21 * c.m11 + c.m22 * c.m21, q22 = c.m21 * c.m12 + c.m22 * c.m22;
    const float mb1 = c.m11 * c.b1 + c.m12 * c.b2, mb2 = c.m21 * c.b1 + c.m22 * c.b2;
    const float cm1 = c.c1 * c.m11 + c.c2 * c.m21, cm2 = c.c1 * c.m12 + c.c2 * c.m22;
    const float cb = c.c1 * c.b1 + c.c2 * c.b2;
    float a = s1, b = s2;
    int i = 0;
    for (; i + 1 < n; i += 2) {
      const float x0 = x[i], x1 = x[i + 1];
      x[i] = c.c1 * a + c.c2 * b + c.d * x0;
      x[i + 1] = cm1 * a + cm2 * b + (cb * x0 + c.d * x1);
      const float in1 = mb1 * x0 + c.b1 * x1, in2 = mb2 * x0 + c.b2 * x1;
      const float na = (q11 * a + q12 * b) + in1;
      const float nb = (q21 * a + q22 * b) + in2;
      a = na;
      b = nb;
    }
    if (i < n) {
      const float x0 = x[i];
      x[i] = c.c1 * a + c.c2 * b + c.d * x0;
      const float na = (c.m11 * a + c.m12 * b) + c.b1 * x0;
      const float nb = (c.m21 * a + c.m22 * b) + c.b2 * x0;
      a = na;
      b = nb;
    }
    s1 = a;
    s2 = b;
  }
};

// ---- Master bus ------------------------------------------------------------------------------
// Linear up to the knee, then bends smoothly towards 1: loud moments get rounder, never
// clipped flat.
inline float SoftClip(float x) {
  constexpr float kKnee = 0.8f;
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0.0f ? -bent : bent;
}

}  // namespace gz::detail
