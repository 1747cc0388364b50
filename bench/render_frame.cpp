// What a frame of drawing costs: the demo scene (a toon head with a paint canvas, bubbles,
// particles and a UI button), a screen of forty UI elements and bramko's workshop, drawn
// offscreen. Draw calls and state changes are deterministic counts reported as counters; the time
// includes llvmpipe's rasterising on the CPU (glFinish), so it is a ceiling, not a phone's figure.
//
// The workshop frame reports its CPU time summed over every thread of the process (llvmpipe
// shades on several), next to a floor measured in the same run: one full-screen textured quad
// at the same size. Their ratio says how many screens' worth of shading a frame costs, which
// carries over to a fragment-bound tablet better than any wall time here.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <time.h>

#include "bench/workshop_drag.h"
#include "content/scenes/demo_scene.h"
#include "engine/backend/gl/gl_offscreen_platform.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/paint/paintable.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace {

void Report(benchmark::State& state, const gz::gl::RenderStats& s) {
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["ui_draw_calls"] = s.ui_draw_calls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["state_changes"] = s.StateChanges();
  state.counters["program_changes"] = s.program_changes;
  state.counters["texture_binds"] = s.texture_binds;
  state.counters["fixed_function"] = s.fixed_function_changes;
  state.counters["material_binds"] = s.material_binds;
  state.counters["upload_bytes"] = static_cast<double>(s.texture_upload_bytes + s.vertex_upload_bytes);
}

// Builds a world with `build` on an offscreen screen, steps its first uploads out of the way and
// hands it to `run` (with its platform); false when there is no offscreen GL.
template <class Build, class Run>
bool WithOffscreenWorld(benchmark::State& state, int width, int height, Build build, Run run) {
  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  world.input().SetScreenSize(width, height);
  gz::gl::GlOffscreenPlatform platform;
  if (!platform.Open(world, width, height)) {
    state.SkipWithError(("no offscreen GL: " + platform.error()).c_str());
    return false;
  }
  world.BuildScene("Bench", build);
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);
  run(world, platform);
  platform.Close();
  return true;
}

// Runs frames of a world built by `build` on an offscreen screen of the game's size.
template <class Build>
void DrawFrames(benchmark::State& state, Build build, int width = 720, int height = 1280) {
  WithOffscreenWorld(state, width, height, build, [&](gz::World& world, gz::gl::GlOffscreenPlatform& platform) {
    for (auto _ : state) {
      world.Step(1 / 60.0f);
      glFinish();
    }
    Report(state, platform.renderer()->lastFrameStats());
  });
}

void BM_DemoSceneFrame(benchmark::State& state) { DrawFrames(state, grimzel::BuildDemoScene); }
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond);

// Twenty panels over four pictures (one an emoji icon), each with a label: a busy menu screen.
void BuildFortyUiElements(gz::Scene& s) {
  gz::GameObject& cam = s.CreateObject("UICamera");
  cam.transform().SetPosition({0, 0, -50});
  gz::Camera& ui_camera = cam.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true});
  gz::GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<gz::RectTransform>();
  canvas.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &ui_camera, .planeDistance = 10});
  const auto solid = [](gz::Color c) {
    return gz::Sprite::Create(std::make_shared<gz::Texture2D>(gz::Image(8, 8, gz::PixelFormat::RGBA8, c)));
  };
  const std::shared_ptr<gz::Sprite> pictures[] = {
      solid(gz::Color::Hex(0xFF7A59)), solid(gz::Color::Hex(0x59C3FF)), solid(gz::Color::Hex(0x9BE15D)),
      gz::Sprite::Create(std::make_shared<gz::Texture2D>(gz::RenderEmojiImage(U'\U0001F3A8', 96)))};
  for (int i = 0; i < 20; ++i) {
    gz::GameObject& tile = s.CreateObject("Tile", &canvas);
    auto& rt = tile.AddComponent<gz::RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({240, 300});
    rt.SetAnchoredPosition({180.0f + (i % 4) * 240, 200.0f + (i / 4) * 330});
    tile.AddComponent<gz::UiImage>(pictures[i % 4]);
    gz::GameObject& caption = s.CreateObject("Caption", &tile);
    caption.AddComponent<gz::RectTransform>().SetSizeDelta({220, 80});
    auto& text = caption.AddComponent<gz::Text>("Fran\xC3\xA7" "ais " + std::to_string(i));
    text.fontSize = 40;
    text.alignment = gz::TextAnchor::MiddleCenter;
  }
}

void BM_FortyUiElementsFrame(benchmark::State& state) { DrawFrames(state, BuildFortyUiElements); }
BENCHMARK(BM_FortyUiElementsFrame)->Unit(benchmark::kMillisecond);

// A fast finger's frame on the demo head: 60 stamps, then the frame that publishes and uploads
// only their rectangle.
void BM_DemoFrameWithPaintStroke(benchmark::State& state) {
  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  world.input().SetScreenSize(720, 1280);
  gz::gl::GlOffscreenPlatform platform;
  if (!platform.Open(world, 720, 1280)) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  world.BuildScene("Demo", grimzel::BuildDemoScene);
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);
  gz::Paintable* paint = world.Find("Head")->GetComponent<gz::Paintable>();
  int batch = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i)
      paint->StampAtTextureCoord({0.4f + 0.2f * i / 59.0f, 0.35f + 0.1f * (batch & 1)}, {.color = gz::Color::Hex(0x7B4DFF), .scale = 0.012f});
    ++batch;
    world.Step(1 / 60.0f);
    glFinish();
  }
  Report(state, platform.renderer()->lastFrameStats());
  platform.Close();
}
BENCHMARK(BM_DemoFrameWithPaintStroke)->Unit(benchmark::kMillisecond);

// CPU seconds of the whole process: every thread, llvmpipe's shaders among them.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The floor: one textured quad that fills the screen, in front of an orthographic camera.
void BuildFullScreenQuad(gz::Scene& s, int width, int height) {
  gz::GameObject& cam = s.CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true, .orthographicSize = 1.0f});
  gz::Image picture(256, 256, gz::PixelFormat::RGBA8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) picture.SetPixel(x, y, gz::Color(x / 255.0f, y / 255.0f, 0.5f, 1.0f));
  auto material = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, "Floor");
  material->SetMainTexture(std::make_shared<gz::Texture2D>(std::move(picture)));
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  s.CreateObject("Quad").AddComponent<gz::MeshRenderer>(gz::CreateQuadMesh({.size = {2.0f * aspect, 2.0f}}),
                                                        material);
}

// Mean process CPU milliseconds of `frames` frames after a warm-up.
template <class Frame>
double CpuMsPerFrame(Frame frame, int frames) {
  for (int i = 0; i < 10; ++i) frame();
  const double start = ProcessCpuSeconds();
  for (int i = 0; i < frames; ++i) frame();
  return (ProcessCpuSeconds() - start) * 1000.0 / frames;
}

void BM_WorkshopFrameCpu(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  double floor_ms = 0;
  const auto floor = [&](gz::Scene& s) { BuildFullScreenQuad(s, width, height); };
  if (!WithOffscreenWorld(state, width, height, floor, [&](gz::World& world, gz::gl::GlOffscreenPlatform&) {
        floor_ms = CpuMsPerFrame([&] {
          world.Step(1 / 60.0f);
          glFinish();
        }, 120);
      }))
    return;
  gz::gl::GlOffscreenPlatform platform;
  bench::WorkshopDrag workshop(width, height, &platform);
  if (!workshop.error().empty()) {
    state.SkipWithError(workshop.error().c_str());
    return;
  }
  for (int i = 0; i < 10; ++i) workshop.Frame();
  double cpu = 0;
  long long frames = 0;
  for (auto _ : state) {
    const double start = ProcessCpuSeconds();
    workshop.Frame();
    cpu += ProcessCpuSeconds() - start;
    ++frames;
  }
  const double frame_ms = cpu * 1000.0 / static_cast<double>(frames);
  state.counters["cpu_ms"] = frame_ms;
  state.counters["floor_cpu_ms"] = floor_ms;
  state.counters["x_floor"] = floor_ms > 0 ? frame_ms / floor_ms : 0;
  Report(state, platform.renderer()->lastFrameStats());
}
BENCHMARK(BM_WorkshopFrameCpu)->Args({360, 640})->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
