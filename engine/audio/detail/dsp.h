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

// White noise that is the same on every run: four xorshift32 streams side by side, sample i
// from stream i % 4, so a block of it costs
// a few vector instructions per four samples instead of a chain of dependent shifts per sample.
struct NoiseLanes {
  uint32_t state[4] = {0x12345678u, 0x9E3779B9u, 0x85EBCA77u, 0xC2B2AE3Du};

  void Seed(uint32_t seed) {
    for (uint32_t j = 0; j < 4; ++j) state[j] = (seed ^ (0x27D4EB2Fu * (j + 1))) | 1u;
  }
  // n must be a multiple of 4.
  void Fill(float* out, int n) {
    uint32_t s[4] = {state[0], state[1], state[2], state[3]};
    for (int i = 0; i < n; i += 4) {
      for (int j = 0; j < 4; ++j) {
        s[j] ^= s[j] << 13;
        s[j] ^= s[j] >> 17;
        s[j] ^= s[j] << 5;
        out[i + j] = static_cast<float>(static_cast<int32_t>(s[j])) * (1.0f / 2147483648.0f);
      }
    }
    for (int j = 0; j < 4; ++j) state[j] = s[j];
  }
};

// Pink (-3 dB per octave) noise from white noise through three leaky integrators; softer to
// the ear than white noise, so rubbing and water sounds stay gentle.
struct PinkFilter {
  static constexpr float kA0 = 0.99765f, kA1 = 0.96300f, kA2 = 0.57000f;
  static constexpr float kC0 = 0.0990460f, kC1 = 0.2965164f, kC2 = 1.0526913f;
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

  float Process(float white) {
    b0 = kA0 * b0 + white * kC0;
    b1 = kA1 * b1 + white * kC1;
    b2 = kA2 * b2 + white * kC2;
    return (b0 + b1 + b2 + white * 0.1848f) * 0.22f;
  }
  // Turns n white samples into pink ones in place. Two samples per step: the integrators jump
  // straight over the first sample (through a^2), which halves the chain each sample waits on.
  void Process(float* x, int n) {
    float p0 = b0, p1 = b1, p2 = b2;
    int i = 0;
    for (; i + 1 < n; i += 2) {
      const float w0 = x[i], w1 = x[i + 1];
      const float q0 = kA0 * p0 + kC0 * w0, q1 = kA1 * p1 + kC1 * w0, q2 = kA2 * p2 + kC2 * w0;
      p0 = kA0 * kA0 * p0 + (kA0 * kC0 * w0 + kC0 * w1);
      p1 = kA1 * kA1 * p1 + (kA1 * kC1 * w0 + kC1 * w1);
      p2 = kA2 * kA2 * p2 + (kA2 * kC2 * w0 + kC2 * w1);
      x[i] = (q0 + q1 + q2 + w0 * 0.1848f) * 0.22f;
      x[i + 1] = (p0 + p1 + p2 + w1 * 0.1848f) * 0.22f;
    }
    b0 = p0;
    b1 = p1;
    b2 = p2;
    for (; i < n; ++i) x[i] = Process(x[i]);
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

  // Filters x in place. Four samples per step: the four outputs and the state after them come
  // straight from the state before (through powers of M and the products with B and C), so each
  // sample waits on a quarter of one multiply-add chain instead of a whole one, and the four
  // outputs are independent sums. Same filter, same numbers up to rounding.
  void Process(float* x, int n, const SvfCoefficients& c) {
    struct M2 {
      float a11, a12, a21, a22;
      M2 operator*(const M2& o) const {
        return {a11 * o.a11 + a12 * o.a21, a11 * o.a12 + a12 * o.a22, a21 * o.a11 + a22 * o.a21,
                a21 * o.a12 + a22 * o.a22};
      }
    };
    struct V2 {
      float v1, v2;
    };
    const M2 m{c.m11, c.m12, c.m21, c.m22};
    const M2 m2 = m * m, m3 = m2 * m, m4 = m2 * m2;
    auto times_b = [&](const M2& a) {
      return V2{a.a11 * c.b1 + a.a12 * c.b2, a.a21 * c.b1 + a.a22 * c.b2};
    };
    auto c_times = [&](const M2& a) {
      return V2{c.c1 * a.a11 + c.c2 * a.a21, c.c1 * a.a12 + c.c2 * a.a22};
    };
    const V2 mb = times_b(m), m2b = times_b(m2), m3b = times_b(m3);  // input k steps back
    const V2 cm = c_times(m), cm2 = c_times(m2), cm3 = c_times(m3);  // state seen k steps on
    const float cb = c.c1 * c.b1 + c.c2 * c.b2;
    const float cmb = cm.v1 * c.b1 + cm.v2 * c.b2;
    const float cm2b = cm2.v1 * c.b1 + cm2.v2 * c.b2;
    // Locals, not members of c: the stores into x could otherwise alias them and force reloads.
    const float c1 = c.c1, c2 = c.c2, d = c.d, b1 = c.b1, b2 = c.b2;
    float a = s1, b = s2;
    int i = 0;
    for (; i + 3 < n; i += 4) {
      const float x0 = x[i], x1 = x[i + 1], x2 = x[i + 2], x3 = x[i + 3];
      x[i] = c1 * a + c2 * b + d * x0;
      x[i + 1] = cm.v1 * a + cm.v2 * b + (cb * x0 + d * x1);
      x[i + 2] = cm2.v1 * a + cm2.v2 * b + (cmb * x0 + cb * x1 + d * x2);
      x[i + 3] = cm3.v1 * a + cm3.v2 * b + (cm2b * x0 + cmb * x1 + (cb * x2 + d * x3));
      const float in1 = (m3b.v1 * x0 + m2b.v1 * x1) + (mb.v1 * x2 + b1 * x3);
      const float in2 = (m3b.v2 * x0 + m2b.v2 * x1) + (mb.v2 * x2 + b2 * x3);
      const float na = (m4.a11 * a + m4.a12 * b) + in1;
      const float nb = (m4.a21 * a + m4.a22 * b) + in2;
      a = na;
      b = nb;
    }
    for (; i < n; ++i) {
      const float x0 = x[i];
      x[i] = c1 * a + c2 * b + d * x0;
      const float na = (m.a11 * a + m.a12 * b) + b1 * x0;
      const float nb = (m.a21 * a + m.a22 * b) + b2 * x0;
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
