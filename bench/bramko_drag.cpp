// One frame of bramko's workshop scene while a finger drags the nose handle back and forth: all
// game and engine work of the frame, headless and then drawn offscreen at the game's size.
// Reports the heap allocations (operator new) made per frame in the steady state: the goal is
// none, drawing included. The GL driver's C mallocs are its own business and not counted.

#include <benchmark/benchmark.h>

#include "bench/count_allocations.h"
#include "bench/workshop_drag.h"
#include "engine/backend/gl/gl_offscreen_platform.h"

namespace {

// The drag's frames after a warm-up: its first two seconds grow the buffers the steady state
// reuses and draw everything the drag shows for the first time. A GL program is built the first
// time something draws with it, and the driver's shader compiler allocates thousands of times:
// after a 30-frame warm-up one such build fell in the measured frames and read as 24 a frame.
void DragTheNose(benchmark::State& state, gz::gl::GlOffscreenPlatform* platform) {
  bench::WorkshopDrag workshop(720, 1280, platform);
  if (!workshop.error().empty()) {
    state.SkipWithError(workshop.error().c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) workshop.Frame();

  const long long before = bench::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    workshop.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(frames);
  if (platform) state.counters["draw_calls"] = platform->renderer()->lastFrameStats().draw_calls;
}

void BM_BramkoFrameDraggingTheNose(benchmark::State& state) { DragTheNose(state, nullptr); }
BENCHMARK(BM_BramkoFrameDraggingTheNose)->Unit(benchmark::kMicrosecond);

void BM_BramkoFrameDraggingTheNoseDrawn(benchmark::State& state) {
  gz::gl::GlOffscreenPlatform platform;
  DragTheNose(state, &platform);
}
BENCHMARK(BM_BramkoFrameDraggingTheNoseDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
