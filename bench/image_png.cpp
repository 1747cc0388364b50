// PNG encoding of a full-screen capture (1080 × 1920 RGB) against a plain level-1 deflate of the
// same bytes: the deflate is the floor any PNG writer pays, so the ratio shows our own overhead.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <vector>

#include "engine/image/png.h"

namespace {

// Something like a drawn frame: a sky gradient, a shaded round head, flat UI panels and a little
// dithering noise, so neither the encoder nor deflate gets an unrealistically easy time.
const gz::Image& Frame() {
  static const gz::Image frame = [] {
    gz::Image img(1080, 1920, gz::PixelFormat::RGB8);
    uint32_t seed = 12345;
    for (int y = 0; y < img.Height(); ++y) {
      uint8_t* row = img.Row(y);
      for (int x = 0; x < img.Width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = static_cast<int>(seed >> 30);
        const float dx = (x - 540) / 380.0f, dy = (y - 1100) / 420.0f;
        const float d2 = dx * dx + dy * dy;
        int r, g, b;
        if (d2 < 1.0f) {
          const float shade = 0.55f + 0.45f * std::sqrt(1.0f - d2) * (0.6f - 0.4f * dx + 0.3f * dy);
          r = static_cast<int>(250 * shade), g = static_cast<int>(200 * shade), b = static_cast<int>(170 * shade);
        } else if (y < 260 || (y > 1700 && x > 80 && x < 1000)) {
          r = 70, g = 120, b = 220;
        } else {
          r = 120 + y / 24, g = 180 + y / 40, b = 240 - y / 30;
        }
        row[x * 3 + 0] = static_cast<uint8_t>(std::min(255, r + noise));
        row[x * 3 + 1] = static_cast<uint8_t>(std::min(255, g + noise));
        row[x * 3 + 2] = static_cast<uint8_t>(std::min(255, b + noise));
      }
    }
    return img;
  }();
  return frame;
}

void BM_DeflateLevel1(benchmark::State& state) {
  const gz::Image& img = Frame();
  std::vector<uint8_t> out(compressBound(img.SizeBytes()));
  uLongf size = 0;
  for (auto _ : state) {
    size = out.size();
    compress2(out.data(), &size, img.Data(), img.SizeBytes(), 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_out"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * img.SizeBytes());
}
BENCHMARK(BM_DeflateLevel1)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State& state, gz::PngEncodeOptions options) {
  const gz::Image& img = Frame();
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> png = gz::EncodePng(img, options);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes_out"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * img.SizeBytes());
}
BENCHMARK_CAPTURE(BM_EncodePng, default_level1, gz::PngEncodeOptions{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodePng, level1_adaptive_filter,
                  gz::PngEncodeOptions{.compression_level = 1, .adaptive_filter = true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodePng, level6_adaptive_filter,
                  gz::PngEncodeOptions{.compression_level = 6, .adaptive_filter = true})
    ->Unit(benchmark::kMillisecond);

void BM_DecodePng(benchmark::State& state) {
  const std::vector<uint8_t> png = gz::EncodePng(Frame());
  for (auto _ : state) {
    const gz::Image img = gz::DecodePng(png);
    benchmark::DoNotOptimize(img.Data());
  }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
