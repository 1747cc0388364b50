// The measurements the sound survey is built on, on signals whose answers are known: the
// loudness of a reference tone, the bands of pure tones, quiet stretches, and clicks against
// waveforms that jump by nature.

#include "engine/audio/sound_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/sound_event.h"
#include "engine/math/random.h"

namespace gz {
namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// Interleaved stereo of `seconds`, both channels from wave(t) unless right is given.
std::vector<float> Make(double seconds, const std::function<double(double)>& wave,
                        const std::function<double(double)>& right = {}) {
  const size_t frames = static_cast<size_t>(std::llround(seconds * kRate));
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[2 * i] = static_cast<float>(wave(t));
    out[2 * i + 1] = static_cast<float>(right ? right(t) : wave(t));
  }
  return out;
}
auto Sine(double hz, double dbfs) {
  const double a = std::pow(10.0, dbfs / 20.0);
  return [=](double t) { return a * std::sin(kTwoPi * hz * t); };
}

TEST(SoundAnalysisTest, LoudnessOfReferenceTonesFollowsTheStandard) {
  struct Case {
    const char* what;
    std::vector<float> signal;
    float lufs;
  } cases[] = {
      // The standard's own check: a 1 kHz tone at -23 dBFS in both channels reads -23 LUFS.
      {"1 kHz at -23 dBFS", Make(3.0, Sine(1000, -23)), -23.0f},
      {"1 kHz at -40 dBFS", Make(3.0, Sine(1000, -40)), -40.0f},
      {"left channel only", Make(3.0, Sine(1000, -23), [](double) { return 0.0; }), -26.0f},
      // 100 ms in a 400 ms window: a quarter of the energy, 6 dB down.
      {"100 ms burst",
       Make(2.0, [](double t) { return t >= 1.0 && t < 1.1 ? Sine(1000, -23)(t) : 0.0; }), -29.0f},
      // A sound shorter than a window is measured against the silence after it.
      {"200 ms sound alone", Make(0.2, Sine(1000, -23)), -26.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(MomentaryLoudnessMax(c.signal), c.lufs, 0.15f) << c.what;
  // K-weighting: the high shelf lifts 10 kHz by about 4 dB (1 kHz already gets 0.7 of it),
  // the high-pass takes 20 Hz well down.
  const float at_1k = MomentaryLoudnessMax(Make(2.0, Sine(1000, -23)));
  EXPECT_NEAR(MomentaryLoudnessMax(Make(2.0, Sine(10000, -23))) - at_1k, 3.3f, 0.3f);
  EXPECT_LT(MomentaryLoudnessMax(Make(2.0, Sine(20, -23))) - at_1k, -10.0f);
  EXPECT_EQ(MomentaryLoudnessMax(Make(1.0, [](double) { return 0.0; })), kSilenceDb);
  EXPECT_NEAR(PeakDbfs(Make(0.1, Sine(1000, -12))), -12.0f, 0.01f);
}

TEST(SoundAnalysisTest, BandSharesSplitTheEnergyAtTheirEdges) {
  struct Case {
    const char* what;
    std::vector<float> signal;
    float low, high;
  } cases[] = {
      {"100 Hz", Make(1.0, Sine(100, -20)), 1.0f, 0.0f},
      {"1 kHz", Make(1.0, Sine(1000, -20)), 0.0f, 0.0f},
      {"9 kHz", Make(1.0, Sine(9000, -20)), 0.0f, 1.0f},
      {"80 ms of 150 Hz", Make(0.08, Sine(150, -20)), 1.0f, 0.0f},
      {"100 Hz and 1 kHz, equal",
       Make(1.0, [](double t) { return Sine(100, -20)(t) + Sine(1000, -20)(t); }), 0.5f, 0.0f},
      {"100 Hz left, 9 kHz right", Make(1.0, Sine(100, -20), Sine(9000, -20)), 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    const BandShares b = MeasureBands(c.signal);
    EXPECT_NEAR(b.low, c.low, 0.03f) << c.what;
    EXPECT_NEAR(b.high, c.high, 0.03f) << c.what;
  }
  EXPECT_EQ(MeasureBands(Make(0.5, [](double) { return 0.0; })).low, 0.0f);
}

TEST(SoundAnalysisTest, QuietStretchesCountTimeBelowTheThreshold) {
  // 1 s of tone, 0.5 s of silence, 0.25 s of a -70 dBFS tone (still quiet), 0.25 s of tone.
  const std::vector<float> signal = Make(2.0, [](double t) {
    if (t < 1.0 || t >= 1.75) return Sine(440, -20)(t);
    return t < 1.5 ? 0.0 : Sine(440, -70)(t);
  });
  const QuietStretches q = MeasureQuiet(signal);
  EXPECT_NEAR(q.share, 0.375f, 0.01f);
  EXPECT_NEAR(q.longest_seconds, 0.75, 0.011);
  EXPECT_EQ(MeasureQuiet(Make(1.0, Sine(440, -20))).share, 0.0f);
}

TEST(SoundAnalysisTest, ClicksAreJumpsBeyondWhatTheSignalDoesAroundThem) {
  RandomGenerator random(7);
  std::vector<float> noise = Make(1.0, [&](double) { return random.Range(-0.3f, 0.3f); });
  struct Case {
    const char* what;
    std::vector<float> signal;
    int clicks;
  } cases[] = {
      {"clean sine", Make(1.0, Sine(440, -6)), 0},
      // A saw jumps its whole height every period: that is its band, not a click.
      {"saw at 110 Hz",
       Make(1.0,
            [](double t) {
              const double p = t * 110.0;
              return 0.4 * (2.0 * (p - std::floor(p)) - 1.0);
            }),
       0},
      {"white noise", noise, 0},
      {"sine cut off at its crest",
       Make(1.0, [](double t) { return t < 0.500568 ? Sine(440, -6)(t) : 0.0; }), 1},
      {"gain that steps",
       Make(1.0,
            [](double t) { return (t < 0.3 ? 0.2 : 0.6) * std::sin(kTwoPi * 440.0 * t + 1.0); }),
       1},
      {"two cuts 0.5 ms apart are one click",
       Make(1.0, [](double t) { return t < 0.5 || t >= 0.5005 ? Sine(440, -6)(t + 0.0005) : 0.0; }),
       1},
      {"a drop-out of 5 ms",
       Make(1.0, [](double t) { return t < 0.5 || t >= 0.505 ? Sine(440, -6)(t + 0.0003) : 0.0; }),
       2},
      {"cut, return, cut",
       Make(1.0,
            [](double t) {
              return t < 0.3 || (t >= 0.5 && t < 0.7) ? Sine(440, -6)(t + 0.0003) : 0.0;
            }),
       3},
      // Below -60 dBFS nothing is heard, whatever the shape.
      {"tiny step", Make(1.0, [](double t) { return t < 0.5 ? 0.0 : 0.0005; }), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CountClicks(c.signal), c.clicks) << c.what;
}

TEST(SoundAnalysisTest, JumpRatioTellsASeamFromTheWaveformsOwnSteps) {
  const std::vector<float> smooth = Make(0.2, Sine(440, -6));
  EXPECT_LT(JumpRatioAt(smooth, 4800), 1.05f);
  // The same tone restarting from phase 0 at 0.1 s, as a badly joined loop would.
  const std::vector<float> seam =
      Make(0.2, [](double t) { return Sine(440, -6)(t < 0.1 ? t + 0.0007 : t - 0.1); });
  EXPECT_GT(JumpRatioAt(seam, 4800), 3.0f);
  EXPECT_EQ(JumpRatioAt(seam, -1), 0.0f);
  EXPECT_EQ(JumpRatioAt(seam, 1 << 20), 0.0f);
}

}  // namespace
}  // namespace gz
