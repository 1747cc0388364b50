// Switching scenes as a child does: from the character selection to a workshop (a tap on a
// head) and back (the change-character button), each a background load behind the cover. What
// counts is the longest frame of the switch, the one that builds the new scene: the goal is
// that no frame of a switch takes over 100 ms. Frames are stepped without drawing, so the
// figure is the world's share of the frame (building models, pictures, colliders and waking
// the components); the first draw's uploads come on top.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "content/characters/character_list.h"
#include "content/scenes/character_selection_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/scene_list.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/flow/character_select.h"
#include "game/workshop/game_manager_script.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace {

// Steps until the named scene is open and a second beyond (the selection builds its heads in
// the frames after it opens); the longest frame in seconds, or a negative number when it never
// opened.
double LongestFrameUntil(gz::test::Harness& h, const std::string& scene) {
  double longest = 0.0;
  int after = -1;
  for (int frame = 0; frame < 600 && after < 60; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    h.Step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    longest = std::max(longest, took.count());
    if (after >= 0 || h.world().activeScene()->name() == scene) ++after;
  }
  return after >= 0 ? longest : -1.0;
}

template <class T>
T* OnMainCamera(gz::World& world) {
  gz::Camera* camera = gz::Camera::main(world);
  return camera ? camera->gameObject().GetComponent<T>() : nullptr;
}

void BM_SelectionToWorkshopAndBack(benchmark::State& state) {
  gz::Log::SetEchoEnabled(false);
  grimzel::test::TempDataFolder data;
  gz::FakeServices fakes;
  gz::ScopedServices scope(fakes.Registry());
  const auto characters = grimzel::AllCharacters();
  const grimzel::CharacterDef& character = *characters[static_cast<size_t>(state.range(0)) % characters.size()];
  gz::test::Harness h;
  grimzel::test::StartLikeTheApp(h.world());
  // As the game comes to the selection: through the loading scene.
  // The loading scene draws the editor's stickers one folder a frame while it waits.
  const double loading = h.Open(grimzel::RegisterScenes, grimzel::kLoadingSceneName)
                             ? LongestFrameUntil(h, grimzel::kCharacterSelectionSceneName)
                             : -1.0;
  if (loading < 0.0) {
    state.SkipWithError("the selection did not open");
    return;
  }
  h.Step(10);  // past the cover's fade
  double to_workshop = 0.0, to_selection = 0.0;
  for (auto _ : state) {
    OnMainCamera<grimzel::CharacterSelect>(h.world())->LoadCharacter(character.id);
    const double there = LongestFrameUntil(h, character.name);
    OnMainCamera<grimzel::GameManagerScript>(h.world())->ChangeCharacter();
    const double back = LongestFrameUntil(h, grimzel::kCharacterSelectionSceneName);
    if (there < 0.0 || back < 0.0) {
      state.SkipWithError("a switch never happened");
      return;
    }
    to_workshop = std::max(to_workshop, there);
    to_selection = std::max(to_selection, back);
  }
  state.counters["longest_frame_loading_ms"] = loading * 1000.0;
  state.counters["longest_frame_to_workshop_ms"] = to_workshop * 1000.0;
  state.counters["longest_frame_to_selection_ms"] = to_selection * 1000.0;
  state.SetLabel(character.id);
}
BENCHMARK(BM_SelectionToWorkshopAndBack)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
