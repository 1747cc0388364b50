// One frame of a fast stroke with the big brush, as the makeup workshop paints it: the stroke
// painter's ray cast through the finger, the gap filled with stamps every 40 px (each one a ray
// cast on the head's mesh collider and a stamp on its 1024 x 1024 canvas), and the hand-over of
// the changed rectangle to the texture, in a whole frame of a world that holds only the head.
// Goal: under 1 ms, with the upload no bigger than the stroke's changed rectangle.
//
// Counters: stamps a frame; upload_kb, the changed rectangle the renderer uploads; and
// upload_beyond_changed_px, how much larger that rectangle is than the box of the pixels the
// frame really changed.
//
// BM_PaintableStart: a paintable taking over a 1024 x 1024 face texture, what the head does at
// its Awake (the picture copies it makes are most of it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/texture_2d.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "game/paint/mouse_painter.h"
#include "tests/support/harness.h"

namespace {

using gz::Vec2;

struct Head {
  gz::test::Harness h{1.0f / 60.0f, 1080, 1920};
  grimzel::MousePainter* painter = nullptr;
  gz::Paintable* canvas = nullptr;

  Head() {
    h.Build([&](gz::Scene& s) {
      gz::GameObject& cam = s.CreateObject("Main Camera");
      cam.tag = gz::Camera::kMainCameraTag;
      cam.transform().SetPosition({0, 0, -11});
      cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = 41});
      painter = &cam.AddComponent<grimzel::MousePainter>();
      painter->brush = {.color = gz::Color::Red(), .scale = 0.03f};
      painter->F_DistancePoints = 40;
      gz::GameObject& head = s.CreateObject("Head");
      head.SetLayer(10);
      // About the head's own detail: some ten thousand triangles.
      auto mesh = gz::CreateSphereMesh({.radius = 3.0f, .segments = 96, .rings = 56});
      mesh->RecalculateBounds();
      head.AddComponent<gz::MeshRenderer>(mesh, std::make_shared<gz::Material>(gz::ShaderKind::Unlit));
      head.AddComponent<gz::MeshCollider>(mesh);
      canvas = &head.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 1024, .height = 1024});
    });
  }
};

// A zig-zag across the face, about 250 px a frame: a quick child's finger.
Vec2 StrokeAt(int frame) {
  const int leg = frame % 8, step = leg < 4 ? leg : 8 - leg;
  return {300.0f + 160.0f * static_cast<float>(step), frame % 2 == 0 ? 800.0f : 1000.0f};
}

void BM_FastStrokeFrame(benchmark::State& state) {
  Head head;
  int frame = 0;
  head.h.TouchBegin(0, StrokeAt(frame++));
  head.h.Step();
  double stamps = 0, upload = 0;
  for (auto _ : state) {
    head.h.TouchMove(0, StrokeAt(frame++));
    head.canvas->texture()->ClearDirty();  // as the renderer does once it has uploaded
    head.h.Step();
    stamps += static_cast<double>(head.painter->_smoothedPoints.size());
    upload += static_cast<double>(head.canvas->texture()->dirtyRect().Area()) * 4.0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["stamps"] = stamps / n;
  state.counters["upload_kb"] = upload / n / 1024.0;
}
BENCHMARK(BM_FastStrokeFrame)->Unit(benchmark::kMicrosecond);

// The same frame's stamps alone against the rectangle they cover: what the upload must hold.
void BM_FastStrokeUploadAgainstItsStamps(benchmark::State& state) {
  Head head;
  int frame = 0;
  head.h.TouchBegin(0, StrokeAt(frame++));
  head.h.Step();
  double extra = 0;
  for (auto _ : state) {
    head.h.TouchMove(0, StrokeAt(frame++));
    head.canvas->texture()->ClearDirty();
    const gz::Image before = head.canvas->canvas().Pixels();
    head.h.Step();
    state.PauseTiming();
    // The bounding box of the pixels that changed, against the rectangle handed to the texture.
    const gz::Image& after = head.canvas->canvas().Pixels();
    int x0 = after.Width(), y0 = after.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < after.Height(); ++y)
      for (int x = 0; x < after.Width(); ++x)
        if (std::memcmp(before.PixelAt(x, y), after.PixelAt(x, y), 4) != 0) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    const double changed = x1 < 0 ? 0.0 : static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1);
    extra += static_cast<double>(head.canvas->texture()->dirtyRect().Area()) - changed;
    state.ResumeTiming();
  }
  state.counters["upload_beyond_changed_px"] = extra / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FastStrokeUploadAgainstItsStamps)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_PaintableStart(benchmark::State& state) {
  gz::test::Harness h;
  h.Build([](gz::Scene&) {});
  const auto face = std::make_shared<gz::Texture2D>(
      gz::Image(1024, 1024, gz::PixelFormat::RGBA8, gz::Color::Bytes(250, 200, 170)));
  auto mesh = gz::CreateQuadMesh();
  for (auto _ : state) {
    gz::GameObject& g = h.world().activeScene()->CreateObject("Face");
    auto material = std::make_shared<gz::Material>(gz::ShaderKind::Unlit);
    material->SetMainTexture(face);
    g.AddComponent<gz::MeshRenderer>(mesh, material);
    auto& p = g.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 1, .height = 1});  // Awake runs here
    benchmark::DoNotOptimize(p.texture().get());
    state.PauseTiming();
    h.world().Destroy(g);
    h.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaintableStart)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
