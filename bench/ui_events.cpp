// Routing one finger through a canvas of 300 elements: the sticker editor's worst screen is a
// few panels holding grids of sticker buttons, each with an image, and a finger that moves over
// them (so every frame changes what it is over and sends exit and enter). The finger rests on the
// bottom-most element, so the hit test walks all 300 before it finds its target.
//
//   BM_RouteOneTouch        the UI system's per-frame layout and hit lists plus the event system:
//                           everything the frame does for input before Start and Update
//   BM_RouteOnly            the event system alone, with this frame's hit lists already made
//   BM_HitTestTopmost       one topmost hit test at a point (what game code may ask for)

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kPanels = 3;
constexpr int kButtonsPerPanel = 99;  // 3 panels + 297 buttons = 300 elements

struct Scene300 {
  gz::World world{gz::WorldConfig{.deterministic_clock = true}};
  gz::QueuedInput input;
  int hits = 0;

  Scene300() {
    world.SetInputSource(&input);
    world.input().SetScreenSize(1080, 1920);
    world.BuildScene("Bench", [](gz::Scene&) {});
    gz::GameObject& cam = world.CreateObject("UICamera");
    cam.transform().SetPosition({0, 0, -20});
    auto& camera =
        cam.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true, .orthographicSize = 6});
    gz::GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<gz::RectTransform>();
    root.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &camera, .planeDistance = 10});
    // Three panels stacked on the same area: the finger over the first (bottom) one.
    for (int p = 0; p < kPanels; ++p) {
      gz::GameObject& panel = world.CreateObject("Panel", &root);
      auto& rt = panel.AddComponent<gz::RectTransform>();
      rt.SetAnchors({0, 0}, {1, 1});
      rt.SetSizeDelta({0, 0});
      auto& grid = panel.AddComponent<gz::GridLayoutGroup>();
      grid.cellSize = {120, 120};
      grid.spacing = {10, 10};
      for (int i = 0; i < kButtonsPerPanel; ++i) {
        gz::GameObject& b = world.CreateObject("Sticker", &panel);
        b.AddComponent<gz::RectTransform>();
        auto& image = b.AddComponent<gz::UiImage>();
        // Only the bottom panel takes touches; the others are drawn over it but let them through.
        image.raycastTarget = p == 0;
        b.AddComponent<gz::Button>().onClick.AddListener([this] { ++hits; });
        b.AddComponent<gz::EventTrigger>().AddListener(gz::EventTriggerType::PointerEnter,
                                                       [this] { ++hits; });
      }
    }
    world.Step(1.0f / 60.0f);
  }
};

// Two neighbouring stickers of the bottom grid, in screen pixels.
const gz::Vec2 kPoints[2] = {{60, 1860}, {190, 1860}};

std::vector<gz::InputEvent> Move(int i) {
  gz::InputEvent e;
  e.type = gz::InputEvent::Type::Touch;
  e.fingerId = 0;
  e.phase = i == 0 ? gz::TouchPhase::Began : gz::TouchPhase::Moved;
  e.position = kPoints[i & 1];
  return {e};
}

void BM_RouteOneTouch(benchmark::State& state) {
  Scene300 s;
  auto& ui = gz::UiSystem::Of(s.world);
  auto& events = gz::EventSystem::Of(s.world);
  int i = 0;
  for (auto _ : state) {
    s.world.input().BeginFrame(Move(i++));
    ui.Run(gz::FramePhase::AfterInput, s.world);
    events.Run(gz::FramePhase::AfterInput, s.world);
  }
  benchmark::DoNotOptimize(s.hits);
  if (s.hits < static_cast<int>(state.iterations()))
    state.SkipWithError("the finger entered nothing");
}
BENCHMARK(BM_RouteOneTouch)->Unit(benchmark::kMicrosecond);

void BM_RouteOnly(benchmark::State& state) {
  Scene300 s;
  auto& ui = gz::UiSystem::Of(s.world);
  auto& events = gz::EventSystem::Of(s.world);
  ui.Refresh(false);  // this frame's lists; the frame number does not move below
  int i = 0;
  for (auto _ : state) {
    s.world.input().BeginFrame(Move(i++));
    events.Run(gz::FramePhase::AfterInput, s.world);
  }
  benchmark::DoNotOptimize(s.hits);
  if (s.hits < static_cast<int>(state.iterations()))
    state.SkipWithError("the finger entered nothing");
}
BENCHMARK(BM_RouteOnly)->Unit(benchmark::kMicrosecond);

void BM_HitTestTopmost(benchmark::State& state) {
  Scene300 s;
  auto& events = gz::EventSystem::Of(s.world);
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(kPoints[0]));
}
BENCHMARK(BM_HitTestTopmost)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
