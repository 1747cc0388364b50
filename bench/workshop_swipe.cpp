// One frame of bramko's workshop scene while a finger swipes the backdrop back and forth in the
// grimace workshop and all thirteen tool tweens are running: the navigator's swipe, the tweens
// and everything else the engine and game do in a frame, without drawing. Beside it, for scale,
// the same scene's idle frame. Goal: the swipe frame under 0.1 ms on top of the idle one.

#include <benchmark/benchmark.h>

#include "content/scenes/bramko_scene.h"
#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace {

class Workshop {
 public:
  Workshop() : scope_(fakes_.Registry()) {
    grimzel::test::StartLikeTheApp(h.world());
    ok = h.Open(grimzel::RegisterScenes, grimzel::kBramkoSceneName);
    if (!ok) return;
    h.Step();
    nav = gz::Camera::main(h.world())->gameObject().GetComponent<grimzel::MenusAnimationsManager>();
    nav->GoToWorkShop(1);
    h.StepSeconds(1.0f);
  }

  // Every tool of every workshop springs for a very long time from here on.
  void StartAllToolTweens() {
    nav->AnimationTime = 1.0e5f;
    for (gz::UiEvent<>* e : {&nav->OpenMakeup, &nav->OpenGrimace, &nav->OpenHair, &nav->OpenPose}) e->Invoke();
    h.Step();
  }

  grimzel::test::TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h{1.0f / 60.0f, 720, 1280};
  grimzel::MenusAnimationsManager* nav = nullptr;
  bool ok = false;
};

void BM_WorkshopIdleFrame(benchmark::State& state) {
  Workshop w;
  if (!w.ok) return state.SkipWithError("the bramko scene did not open");
  for (auto _ : state) w.h.Step();
}
BENCHMARK(BM_WorkshopIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_WorkshopSwipeFrameWithAllToolTweens(benchmark::State& state) {
  Workshop w;
  if (!w.ok) return state.SkipWithError("the bramko scene did not open");
  w.StartAllToolTweens();
  // Low on the screen, off the head: the press starts a swipe that the backdrop follows.
  w.h.TouchBegin(0, {600, 150});
  w.h.Step();
  float x = 600;
  float step = -6;
  for (auto _ : state) {
    x += step;
    if (x < 200 || x > 650) step = -step;
    w.h.TouchMove(0, {x, 150});
    w.h.Step();
  }
  state.counters["tweens"] = w.h.world().tweens().Count();
}
BENCHMARK(BM_WorkshopSwipeFrameWithAllToolTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
