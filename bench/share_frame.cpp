// The share's end-of-frame step on a 1080 x 1920 screen: reading the drawn frame back, encoding
// it as PNG and writing it atomically. The read-back is all the main thread pays in that frame;
// the encode and the write run on a worker while the input blocker holds the screen, so their
// figures say how long the child waits, not how long a frame lasts.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <algorithm>
#include <chrono>

#include "bench/workshop_drag.h"
#include "content/scenes/demo_scene.h"
#include "engine/backend/gl/gl_offscreen_platform.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/image/png.h"
#include "engine/media/screen_capture.h"
#include "engine/services/files.h"
#include "game/workshop/game_manager_script.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// A drawn frame of the demo scene at the share's size, kept for the benchmarks below.
struct Screen {
  gz::World world{gz::WorldConfig{.deterministic_clock = true}};
  gz::gl::GlOffscreenPlatform platform;
  bool open = false;
  Screen() {
    world.input().SetScreenSize(kWidth, kHeight);
    open = platform.Open(world, kWidth, kHeight);
    if (!open) return;
    world.BuildScene("Bench", grimzel::BuildDemoScene);
    for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

void BM_ShareReadBack(benchmark::State& state) {
  Screen& s = TheScreen();
  if (!s.open) return state.SkipWithError("no offscreen GL");
  for (auto _ : state) benchmark::DoNotOptimize(gz::ScreenCapture::ReadScreenPixels(s.world));
}
BENCHMARK(BM_ShareReadBack)->Unit(benchmark::kMillisecond);

void BM_ShareEncode(benchmark::State& state) {
  Screen& s = TheScreen();
  if (!s.open) return state.SkipWithError("no offscreen GL");
  const gz::Image frame = gz::ScreenCapture::ReadScreenPixels(s.world);
  size_t bytes = 0;
  for (auto _ : state) bytes = gz::EncodePng(frame).size();
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ShareEncode)->Unit(benchmark::kMillisecond);

void BM_ShareWriteAtomic(benchmark::State& state) {
  Screen& s = TheScreen();
  if (!s.open) return state.SkipWithError("no offscreen GL");
  const std::vector<uint8_t> png = gz::EncodePng(gz::ScreenCapture::ReadScreenPixels(s.world));
  const std::string path = (std::filesystem::temp_directory_path() / "grimzel_bench_share.png").string();
  for (auto _ : state) benchmark::DoNotOptimize(gz::Files::WriteAtomic(path, png));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ShareWriteAtomic)->Unit(benchmark::kMillisecond);

// What the three would cost in one frame if nothing ran beside the main thread.
void BM_ShareAllOnOneThread(benchmark::State& state) {
  Screen& s = TheScreen();
  if (!s.open) return state.SkipWithError("no offscreen GL");
  const std::string path = (std::filesystem::temp_directory_path() / "grimzel_bench_share.png").string();
  for (auto _ : state)
    benchmark::DoNotOptimize(gz::Files::WriteAtomic(path, gz::EncodePng(gz::ScreenCapture::ReadScreenPixels(s.world))));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ShareAllOnOneThread)->Unit(benchmark::kMillisecond);

// A whole share in bramko's workshop at the share's size: each iteration starts one and steps
// frames (drawn and finished) until its share sheet has opened. `longest_frame_ms` is the figure
// the share must keep under 50 ms; `longest_plain_frame_ms` is the same workshop's longest frame
// over as many frames without a share, the floor this machine's software rasteriser sets.
void BM_ShareLongestFrame(benchmark::State& state) {
  const std::filesystem::path external = std::filesystem::temp_directory_path() / "grimzel_bench_share_gallery";
  setenv("GRIMZEL_EXTERNAL_DIR", external.c_str(), 1);
  gz::gl::GlOffscreenPlatform platform;
  bench::WorkshopDrag workshop(kWidth, kHeight, &platform);
  if (!workshop.error().empty()) return state.SkipWithError(workshop.error().c_str());
  gz::World& world = workshop.world();
  auto* manager = gz::Camera::main(world)->gameObject().GetComponent<grimzel::GameManagerScript>();
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    world.Step(1.0f / 60.0f);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < 10; ++i) frame();  // first uploads out of the way
  double longest = 0, longest_plain = 0, read_back = 0;
  int frames = 0, longest_at = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(external);
    manager->Share();
    int n = 0;
    while (manager->ShareOn) {
      const double ms = frame();
      if (ms > longest) longest = ms, longest_at = n;
      // The frame whose end reads the screen back and hands the picture to the worker.
      if (n == 0) read_back = std::max(read_back, ms);
      ++n;
    }
    frames += n;
    state.PauseTiming();
    for (int i = 0; i < n; ++i) longest_plain = std::max(longest_plain, frame());
    state.ResumeTiming();
  }
  // What the frame would have carried had the workshop's own picture been encoded on it.
  const gz::Image picture = gz::ScreenCapture::ReadScreenPixels(world);
  const auto encode_start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(gz::EncodePng(picture));
  state.counters["workshop_encode_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - encode_start).count();
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_frame_index"] = longest_at;
  state.counters["longest_plain_frame_ms"] = longest_plain;
  state.counters["read_back_frame_ms"] = read_back;
  state.counters["frames_per_share"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  std::filesystem::remove_all(external);
}
BENCHMARK(BM_ShareLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
