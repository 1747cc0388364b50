// The face challenge in bramko's workshop: one check (fourteen distances, the scores, both
// texts), and one frame while the set-up's random face is tweening. Goal: the check well under
// 10 us, so a tap on the tick never costs a frame.

#include <benchmark/benchmark.h>

#include "content/scenes/bramko_scene.h"
#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace {

class Grimace {
 public:
  Grimace() : scope_(fakes_.Registry()) {
    grimzel::test::StartLikeTheApp(h.world());
    ok = h.Open(grimzel::RegisterScenes, grimzel::kBramkoSceneName);
    if (!ok) return;
    h.Step();
    gz::GameObject& camera = gz::Camera::main(h.world())->gameObject();
    manager = camera.GetComponent<grimzel::GameManagerScript>();
    camera.GetComponent<grimzel::MenusAnimationsManager>()->GoToWorkShop(1);
    h.StepSeconds(1.0f);
  }

  grimzel::test::TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h{1.0f / 60.0f, 720, 1280};
  grimzel::GameManagerScript* manager = nullptr;
  bool ok = false;
};

void BM_ChallengeCheck(benchmark::State& state) {
  Grimace g;
  if (!g.ok) return state.SkipWithError("the bramko scene did not open");
  g.manager->SetChallengePos();
  for (auto _ : state) {
    g.manager->CheckMatch();
    benchmark::DoNotOptimize(g.manager->f.data());
  }
}
BENCHMARK(BM_ChallengeCheck);

void BM_ChallengeSetUpFrame(benchmark::State& state) {
  Grimace g;
  if (!g.ok) return state.SkipWithError("the bramko scene did not open");
  int frames = 0;
  for (auto _ : state) {
    // A fresh set-up every three seconds keeps the random face's tweens running.
    if (frames++ % 180 == 0) g.manager->NewChallenge();
    g.h.Step();
  }
}
BENCHMARK(BM_ChallengeSetUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
