// What a frame of drawing costs: the demo scene (a toon head with a paint canvas, bubbles,
// particles and a UI button) and a screen of forty UI elements, drawn offscreen. Draw calls and
// state changes are deterministic counts reported as counters; the time includes llvmpipe's
// rasterising on the CPU (glFinish), so it is a ceiling, not a phone's figure.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include "content/scenes/demo_scene.h"
#include "engine/backend/gl/gl_offscreen_platform.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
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
  state.counters["state_changes"] = s.StateChanges();
  state.counters["program_changes"] = s.program_changes;
  state.counters["texture_binds"] = s.texture_binds;
  state.counters["fixed_function"] = s.fixed_function_changes;
  state.counters["material_binds"] = s.material_binds;
  state.counters["upload_bytes"] = static_cast<double>(s.texture_upload_bytes + s.vertex_upload_bytes);
}

// Runs frames of a world built by `build` on an offscreen screen of the game's size.
template <class Build>
void DrawFrames(benchmark::State& state, Build build, int width = 720, int height = 1280) {
  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  world.input().SetScreenSize(width, height);
  gz::gl::GlOffscreenPlatform platform;
  if (!platform.Open(world, width, height)) {
    state.SkipWithError(("no offscreen GL: " + platform.error()).c_str());
    return;
  }
  world.BuildScene("Bench", build);
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);  // first uploads out of the way
  for (auto _ : state) {
    world.Step(1 / 60.0f);
    glFinish();
  }
  Report(state, platform.renderer()->lastFrameStats());
  platform.Close();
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

}  // namespace

BENCHMARK_MAIN();
