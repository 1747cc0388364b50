// One frame of bramko's hair workshop while the child holds the shower over a full head of foam:
// the shower head following the finger, the water's particles, a wash sphere every fourth frame
// flying through the foam and the trigger contacts that pop the bubbles it meets, the bubbles'
// pop tweens and the pool taking them back, with everything else the engine and the game do in a
// frame, without drawing. The foam is put back (untimed) every two seconds so the head stays full.
// Goal: under 0.3 ms a frame with no heap allocation once the shower runs.

#include <benchmark/benchmark.h>

#include "bench/count_allocations.h"
#include "content/scenes/bramko_scene.h"
#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_utility.h"
#include "game/paint/hair_system_script.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace {

class HairWorkshop {
 public:
  HairWorkshop() : scope_(fakes_.Registry()) {
    grimzel::test::StartLikeTheApp(h.world());
    if (!h.Open(grimzel::RegisterScenes, grimzel::kBramkoSceneName)) return;
    h.Step();
    nav = gz::Camera::main(h.world())->gameObject().GetComponent<grimzel::MenusAnimationsManager>();
    manager = nav->Sc_GameManager.Get();
    nav->GoToWorkShop(2);
    h.StepSeconds(1.0f);
    gz::Transform* bottle = manager->UI->transform().Find("HairPaint/Bottle_pink");
    if (!bottle) return;
    button = bottle->gameObject().GetComponent<gz::Button>();
    Foam();
    grab = gz::WorldToScreenPoint(manager->UICamera.Get(), nav->T_ShowerReference->position());
    h.TouchBegin(0, grab);
    h.Step();
    ok = nav->showerStarted();
  }

  void Foam() {
    button->onClick.Invoke();
    h.StepSeconds(1.2f);  // every bubble grown
  }
  int Bubbles() const { return manager->Sc_HairSystem->objectPool.CountActive(); }

  grimzel::test::TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h{1.0f / 60.0f, 720, 1280};
  grimzel::MenusAnimationsManager* nav = nullptr;
  grimzel::GameManagerScript* manager = nullptr;
  gz::Button* button = nullptr;
  gz::Vec2 grab;
  bool ok = false;
};

// refoam: frames between putting the foam back; 0 leaves the head clean after the first wash.
void ShowerFrames(benchmark::State& state, int refoam) {
  HairWorkshop w;
  if (!w.ok) return state.SkipWithError("the hair workshop's shower did not start");
  // The finger swings up and down the shower's range; a first lap warms every pool and buffer.
  float y = w.grab.y, step = -8.0f;
  const auto move = [&] {
    y += step;
    if (y < 300.0f || y > w.grab.y) step = -step;
    w.h.TouchMove(0, {w.grab.x - 60.0f, y});
    w.h.Step();
  };
  for (int i = 0; i < 240; ++i) move();
  long long allocations = 0, frames = 0, bubbles = 0;
  int since_foam = 0;
  for (auto _ : state) {
    if (refoam > 0 && ++since_foam == refoam) {
      state.PauseTiming();
      w.Foam();
      since_foam = 0;
      state.ResumeTiming();
    }
    bubbles += w.Bubbles();
    const long long before = bench::g_allocations.load();
    move();
    allocations += bench::g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["bubbles"] = static_cast<double>(bubbles) / static_cast<double>(frames);
  state.counters["popping"] = static_cast<double>(w.h.world().tweens().Count());
}
void BM_ShowerFrameOverAFullHeadOfFoam(benchmark::State& state) { ShowerFrames(state, 120); }
BENCHMARK(BM_ShowerFrameOverAFullHeadOfFoam)->Unit(benchmark::kMicrosecond);

// The same shower once the head is clean: the water, the spheres and the pool alone.
void BM_ShowerFrameOverACleanHead(benchmark::State& state) { ShowerFrames(state, 0); }
BENCHMARK(BM_ShowerFrameOverACleanHead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
