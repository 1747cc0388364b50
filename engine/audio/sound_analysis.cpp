#include "engine/audio/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/audio/sound_event.h"

namespace gz {
namespace {

constexpr int64_t kFramesPerSecond = kAudioSampleRate;
// Jumps below this (-60 dBFS) are too small to hear as a click, whatever surrounds them.
constexpr float kAudibleJump = 0.001f;
// A click stands this many times above the largest jump around it.
constexpr float kClickRatio = 3.0f;
// The neighbourhood a jump is compared with: 20 ms either side covers a whole period of any
// tone above 50 Hz, so a waveform's own edges are always in view.
constexpr int64_t kJumpReach = kFramesPerSecond / 50;
// The frames next to a jump belong to it (a band-limited edge spreads over two or three).
constexpr int64_t kJumpOwnFrames = 2;

int64_t FrameCount(std::span<const float> interleaved) {
  return static_cast<int64_t>(interleaved.size()) / kAudioChannels;
}

// One BS.1770 K-weighting stage at 48 kHz (the standard gives these coefficients for that rate).
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0.0, z2 = 0.0;
  double Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};
static_assert(kAudioSampleRate == 48000, "the K-weighting coefficients are for 48 kHz");
Biquad ShelfStage() {
  return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
          0.73248077421585};
}
Biquad HighPassStage() { return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621}; }

double LoudnessOf(double summed_mean_square) {
  if (!(summed_mean_square > 0.0)) return kSilenceDb;
  return std::max<double>(kSilenceDb, -0.691 + 10.0 * std::log10(summed_mean_square));
}

// In-place radix-2 FFT; size a power of two.
void Fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = x[i + k];
        const std::complex<double> v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// |x[n] - x[n-1]| of one channel; 0 at the first frame (nothing came before it).
std::vector<float> Jumps(std::span<const float> interleaved, int channel) {
  const int64_t frames = FrameCount(interleaved);
  std::vector<float> d(static_cast<size_t>(frames), 0.0f);
  for (int64_t i = 1; i < frames; ++i)
    d[static_cast<size_t>(i)] = std::fabs(interleaved[static_cast<size_t>(i * 2 + channel)] -
                                          interleaved[static_cast<size_t>((i - 1) * 2 + channel)]);
  return d;
}

// The two largest values of a stretch. The allowance for a jump is the second largest around
// it, so two clicks close together (a drop-out: a cut and a return) do not excuse each other.
struct TopTwo {
  float first = 0.0f, second = 0.0f;
  void Add(float v) {
    if (v > first) {
      second = first;
      first = v;
    } else if (v > second) {
      second = v;
    }
  }
  void Add(const TopTwo& o) {
    Add(o.first);
    Add(o.second);
  }
};

TopTwo TopOver(const std::vector<float>& d, int64_t from, int64_t to) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, static_cast<int64_t>(d.size()) - 1);
  TopTwo t;
  for (int64_t i = from; i <= to; ++i) t.Add(d[static_cast<size_t>(i)]);
  return t;
}

// TopTwo of every window of `width` values starting at each index, in linear time: running
// results over fixed blocks from the left and from the right meet in any window (the van Herk /
// Gil-Werman way of taking sliding maxima).
std::vector<TopTwo> WindowTops(const std::vector<float>& d, int64_t width) {
  const int64_t n = static_cast<int64_t>(d.size());
  std::vector<TopTwo> forward(d.size()), backward(d.size()), out(d.size());
  for (int64_t i = 0; i < n; ++i) {
    TopTwo& f = forward[static_cast<size_t>(i)];
    if (i % width != 0) f = forward[static_cast<size_t>(i - 1)];
    f.Add(d[static_cast<size_t>(i)]);
  }
  for (int64_t i = n - 1; i >= 0; --i) {
    TopTwo& b = backward[static_cast<size_t>(i)];
    if ((i + 1) % width != 0 && i != n - 1) b = backward[static_cast<size_t>(i + 1)];
    b.Add(d[static_cast<size_t>(i)]);
  }
  for (int64_t i = 0; i < n; ++i) {
    TopTwo& o = out[static_cast<size_t>(i)];
    o = backward[static_cast<size_t>(i)];
    // A window that starts on a block boundary is that one block; otherwise it is the end of
    // one block and the start of the next, which do not overlap.
    if (i % width != 0) o.Add(forward[static_cast<size_t>(std::min(n - 1, i + width - 1))]);
  }
  return out;
}

}  // namespace

// ---- Levels
// ---------------------------------------------------------------------------------------

float AmplitudeToDb(float amplitude) {
  if (!(amplitude > 0.0f)) return kSilenceDb;
  return std::max(kSilenceDb, 20.0f * std::log10(amplitude));
}

float PeakDbfs(std::span<const float> interleaved) {
  float peak = 0.0f;
  for (float s : interleaved) peak = std::max(peak, std::fabs(s));
  return AmplitudeToDb(peak);
}

float MomentaryLoudnessMax(std::span<const float> interleaved) {
  constexpr int64_t kBlock = kFramesPerSecond / 10;  // windows start every 100 ms
  constexpr int kBlocksPerWindow = 4;                // and last 400 ms
  const int64_t frames = FrameCount(interleaved);
  if (frames == 0) return kSilenceDb;
  std::vector<double> blocks(static_cast<size_t>((frames + kBlock - 1) / kBlock), 0.0);
  for (int c = 0; c < kAudioChannels; ++c) {
    Biquad shelf = ShelfStage(), high_pass = HighPassStage();
    for (int64_t i = 0; i < frames; ++i) {
      const double y =
          high_pass.Process(shelf.Process(interleaved[static_cast<size_t>(i * 2 + c)]));
      blocks[static_cast<size_t>(i / kBlock)] += y * y;
    }
  }
  double loudest = 0.0;
  const size_t windows =
      blocks.size() > kBlocksPerWindow ? blocks.size() - kBlocksPerWindow + 1 : 1;
  for (size_t w = 0; w < windows; ++w) {
    double sum = 0.0;
    for (size_t b = w; b < std::min(blocks.size(), w + kBlocksPerWindow); ++b) sum += blocks[b];
    loudest = std::max(loudest, sum);
  }
  return static_cast<float>(LoudnessOf(loudest / static_cast<double>(kBlock * kBlocksPerWindow)));
}

// ---- Bands
// ----------------------------------------------------------------------------------------

BandShares MeasureBands(std::span<const float> interleaved, float low_hz, float high_hz) {
  constexpr int64_t kSize = 4096;  // 11.7 Hz a bin
  constexpr int64_t kHop = kSize / 2;
  const int64_t frames = FrameCount(interleaved);
  std::vector<double> power(kSize / 2 + 1, 0.0);
  std::vector<std::complex<double>> z(kSize);
  // Both channels in one transform: left as the real part, right as the imaginary part. Their
  // powers at bin k add up to (|Z[k]|^2 + |Z[N-k]|^2) / 2.
  auto transform = [&](int64_t start, bool windowed) {
    for (int64_t i = 0; i < kSize; ++i) {
      const int64_t f = start + i;
      double w = 1.0;
      // A sine window at half overlap: its squares add up to exactly 1 everywhere, so every
      // moment of the sound weighs the same.
      if (windowed) w = std::sin(3.14159265358979323846 * (static_cast<double>(i) + 0.5) / kSize);
      z[static_cast<size_t>(i)] =
          f >= 0 && f < frames
              ? std::complex<double>(w * interleaved[static_cast<size_t>(f * 2)],
                                     w * interleaved[static_cast<size_t>(f * 2 + 1)])
              : std::complex<double>(0.0, 0.0);
    }
    Fft(z);
    for (int64_t k = 0; k <= kSize / 2; ++k)
      power[static_cast<size_t>(k)] +=
          0.5 * (std::norm(z[static_cast<size_t>(k)]) +
                 std::norm(z[static_cast<size_t>((kSize - k) % kSize)]));
  };
  if (frames <= kSize) {
    transform(0, false);  // one whole transform holds it all: no window needed
  } else {
    for (int64_t start = -kHop; start < frames; start += kHop) transform(start, true);
  }
  double total = 0.0, low = 0.0, high = 0.0;
  for (int64_t k = 0; k <= kSize / 2; ++k) {
    const double hz = static_cast<double>(k) * kAudioSampleRate / kSize;
    const double p = power[static_cast<size_t>(k)] * (k == 0 || k == kSize / 2 ? 1.0 : 2.0);
    total += p;
    if (hz < low_hz) low += p;
    if (hz > high_hz) high += p;
  }
  if (!(total > 0.0)) return {};
  return {.low = static_cast<float>(low / total), .high = static_cast<float>(high / total)};
}

// ---- Near silence
// ---------------------------------------------------------------------------------

QuietStretches MeasureQuiet(std::span<const float> interleaved, float threshold_dbfs) {
  constexpr int64_t kBlock = kFramesPerSecond / 100;
  const float threshold = std::pow(10.0f, threshold_dbfs / 20.0f);
  const int64_t frames = FrameCount(interleaved);
  if (frames == 0) return {};
  int64_t quiet = 0, run = 0, longest = 0;
  for (int64_t start = 0; start < frames; start += kBlock) {
    const int64_t end = std::min(frames, start + kBlock);
    float peak = 0.0f;
    for (int64_t i = start * 2; i < end * 2; ++i)
      peak = std::max(peak, std::fabs(interleaved[static_cast<size_t>(i)]));
    if (peak < threshold) {
      quiet += end - start;
      run += end - start;
      longest = std::max(longest, run);
    } else {
      run = 0;
    }
  }
  return {.share = static_cast<float>(static_cast<double>(quiet) / static_cast<double>(frames)),
          .longest_seconds = static_cast<double>(longest) / kFramesPerSecond};
}

// ---- Clicks
// ---------------------------------------------------------------------------------------

int CountClicks(std::span<const float> interleaved) {
  const int64_t frames = FrameCount(interleaved);
  const int64_t side = kJumpReach - kJumpOwnFrames;  // frames compared on each side
  std::vector<int64_t> at;
  for (int c = 0; c < kAudioChannels; ++c) {
    const std::vector<float> d = Jumps(interleaved, c);
    const std::vector<TopTwo> around = WindowTops(d, side);
    for (int64_t i = 1; i < frames; ++i) {
      const float jump = d[static_cast<size_t>(i)];
      if (jump < kAudibleJump) continue;
      const int64_t before = i - kJumpReach, after = i + kJumpOwnFrames + 1;
      TopTwo near =
          before >= 0 ? around[static_cast<size_t>(before)] : TopOver(d, 0, i - kJumpOwnFrames - 1);
      if (after < frames) near.Add(around[static_cast<size_t>(after)]);
      if (jump > kClickRatio * near.second) at.push_back(i);
    }
  }
  std::sort(at.begin(), at.end());
  int clicks = 0;
  int64_t last = -kFramesPerSecond;
  for (int64_t i : at) {
    if (i - last > kFramesPerSecond / 1000) ++clicks;
    last = i;
  }
  return clicks;
}

float JumpRatioAt(std::span<const float> interleaved, int64_t frame) {
  const int64_t frames = FrameCount(interleaved);
  if (frame < 1 || frame >= frames) return 0.0f;
  float ratio = 0.0f;
  for (int c = 0; c < kAudioChannels; ++c) {
    auto sample = [&](int64_t i) { return interleaved[static_cast<size_t>(i * 2 + c)]; };
    const float jump = std::fabs(sample(frame) - sample(frame - 1));
    if (jump < kAudibleJump) continue;
    TopTwo near;
    for (int64_t i = std::max<int64_t>(1, frame - kJumpReach);
         i <= std::min(frames - 1, frame + kJumpReach); ++i)
      if (std::abs(i - frame) > kJumpOwnFrames) near.Add(std::fabs(sample(i) - sample(i - 1)));
    ratio = std::max(ratio, near.second > 0.0f ? jump / near.second : kClickRatio * 100.0f);
  }
  return ratio;
}

// ---- Everything
// -----------------------------------------------------------------------------------

SoundMeasurement MeasureSound(std::span<const float> interleaved) {
  return {.seconds = static_cast<double>(FrameCount(interleaved)) / kFramesPerSecond,
          .peak_dbfs = PeakDbfs(interleaved),
          .loudness_max = MomentaryLoudnessMax(interleaved),
          .quiet = MeasureQuiet(interleaved),
          .bands = MeasureBands(interleaved),
          .clicks = CountClicks(interleaved)};
}

}  // namespace gz
