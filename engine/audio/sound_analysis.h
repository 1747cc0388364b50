#pragma once
// Measuring rendered sound, so levels and faults are numbers a test can hold and a tool can
// print: how loud it is, where its energy sits, how much of it is near silence, and whether it
// clicks. Everything reads interleaved stereo at the mixer rate, as OfflineAudioRenderer and
// Mixer::Render write it.
//
//   const std::vector<float> out = renderer.RenderSeconds(2.0);
//   const SoundMeasurement m = MeasureSound(out);
//   if (m.clicks > 0) ...
//
// Loudness follows ITU-R BS.1770: each channel K-weighted (a high shelf of about +4 dB above
// 2 kHz, a high-pass near 40 Hz: roughly what a listener weighs), mean squares summed over the
// channels, in LUFS. Momentary loudness is that over 400 ms windows, taken every 100 ms.

#include <cstdint>
#include <span>

namespace gz {

// ---- Levels ---------------------------------------------------------------------------------
// Levels of silence read as this instead of minus infinity, so tables and comparisons stay sane.
inline constexpr float kSilenceDb = -200.0f;

// 20 log10(amplitude), at least kSilenceDb.
float AmplitudeToDb(float amplitude);
// The largest sample of either channel, in dBFS (0 = full scale).
float PeakDbfs(std::span<const float> interleaved);
// The loudest 400 ms window in LUFS (LUFS-M max). A sound shorter than a window is measured
// with silence after it, as a listener hears a short sound against a quiet room.
float MomentaryLoudnessMax(std::span<const float> interleaved);

// ---- Where the energy sits ------------------------------------------------------------------
struct BandShares {
  float low = 0.0f;   // share of the energy below low_hz (0..1)
  float high = 0.0f;  // share above high_hz
};
// 300 Hz is about where a phone or tablet speaker stops giving anything back; 6 kHz is where
// sounds start to hiss and sting. All zero for silence.
BandShares MeasureBands(std::span<const float> interleaved, float low_hz = 300.0f,
                        float high_hz = 6000.0f);

// ---- Near silence ---------------------------------------------------------------------------
struct QuietStretches {
  float share = 0.0f;            // part of the time (0..1) in 10 ms blocks below the threshold
  double longest_seconds = 0.0;  // the longest unbroken run of them
};
QuietStretches MeasureQuiet(std::span<const float> interleaved, float threshold_dbfs = -60.0f);

// ---- Clicks ---------------------------------------------------------------------------------
// A click is a jump between neighbouring samples three times beyond what the signal does
// within 20 ms of it (the second largest jump there, so one other click excuses nothing): a
// tone cut off mid-swing, a gain that steps, a drop-out. A saw's edges or noise jump like that
// every period, so they set their own allowance and never count (tones above about 100 Hz; a
// bare saw lower than that buzzes with clicks and is counted so). Jumps below -60 dBFS are
// ignored; jumps within 1 ms of each other count as one click.
int CountClicks(std::span<const float> interleaved);
// The jump at one frame over that same allowance: about 1 or below is the signal's own step,
// clicks are above 3. For a loop's seam. 0 when the frame is out of range or the jump is below
// -60 dBFS.
float JumpRatioAt(std::span<const float> interleaved, int64_t frame);

// ---- Everything at once ---------------------------------------------------------------------
struct SoundMeasurement {
  double seconds = 0.0;
  float peak_dbfs = kSilenceDb;
  float loudness_max = kSilenceDb;  // LUFS-M
  QuietStretches quiet;
  BandShares bands;
  int clicks = 0;
};
SoundMeasurement MeasureSound(std::span<const float> interleaved);

}  // namespace gz
