// Stamping the big brush (radius 0.06 × a 1024-pixel canvas) along a stroke, 60 stamps a
// batch — a fast finger's worth of stamps in one frame — against memcpy of the same rows of pixels,
// which is the floor for touching those bytes at all.

#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/paint/brush_mask.h"
#include "engine/paint/paint_canvas.h"

namespace {

constexpr int kStamps = 60;
constexpr float kScale = 0.06f;

gz::Vec2 StrokePoint(int i) {
  return {0.2f + 0.6f * i / (kStamps - 1), 0.3f + 0.4f * i / (kStamps - 1)};
}

void BM_Stamp60BigBrush(benchmark::State& state) {
  gz::PaintCanvas canvas;
  canvas.SetEraser(state.range(0) != 0);
  if (canvas.IsEraser()) canvas.Stamp({0.5f, 0.5f}, gz::Color::Red(), 600);
  const gz::Color colors[2] = {gz::Color(0.9f, 0.2f, 0.3f), gz::Color(0.1f, 0.5f, 0.9f)};
  int batch = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStamps; ++i) canvas.StampScaled(StrokePoint(i), colors[batch & 1], kScale);
    ++batch;
    benchmark::DoNotOptimize(canvas.Pixels().Data());
    canvas.ClearDirty();
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_Stamp60BigBrush)->Arg(0)->Arg(1)->ArgName("eraser")->Unit(benchmark::kMicrosecond);

void BM_Stamp60HalfStrength(benchmark::State& state) {
  gz::PaintCanvas canvas;
  for (auto _ : state) {
    for (int i = 0; i < kStamps; ++i) canvas.StampScaled(StrokePoint(i), gz::Color(0.2f, 0.6f, 0.3f, 0.5f), kScale);
    benchmark::DoNotOptimize(canvas.Pixels().Data());
  }
  state.SetItemsProcessed(state.iterations() * kStamps);
}
BENCHMARK(BM_Stamp60HalfStrength)->Unit(benchmark::kMicrosecond);

// The same disc rows of the same 60 stamps, copied with memcpy from another picture.
void BM_Memcpy60SameBytes(benchmark::State& state) {
  gz::Image dst(1024, 1024, gz::PixelFormat::RGBA8, gz::Color::White());
  const gz::Image src(1024, 1024, gz::PixelFormat::RGBA8, gz::Color::Red());
  const auto mask = gz::SoftBrushMask(kScale * 1024, 0.5f);
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int i = 0; i < kStamps; ++i) {
      const gz::Vec2 uv = StrokePoint(i);
      const int cx = static_cast<int>(uv.x * 1024), cy = static_cast<int>(uv.y * 1024);
      for (int my = 0; my < mask->size; ++my) {
        const int n = mask->span_end[my] - mask->span_begin[my];
        if (n <= 0) continue;
        const int x = cx - mask->half + mask->span_begin[my], y = cy - mask->half + my;
        std::memcpy(dst.PixelAt(x, y), src.PixelAt(x, y), static_cast<size_t>(n) * 4);
        bytes += n * 4;
      }
    }
    benchmark::DoNotOptimize(dst.Data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes_per_batch"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Memcpy60SameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
