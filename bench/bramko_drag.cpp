// One headless frame of bramko's workshop scene while a finger drags the nose handle back and
// forth: all game and engine work of the frame, without rendering.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/scenes/scene_list.h"
#include "content/sounds/sound_list.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/persistent_objects.h"

namespace {

void BM_BramkoFrameDraggingTheNose(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "grimzel_bench_bramko";
  std::filesystem::create_directories(dir);
  setenv("GRIMZEL_DATA_DIR", dir.c_str(), 1);
  gz::Log::SetEchoEnabled(false);

  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  gz::QueuedInput input;
  world.SetInputSource(&input);
  world.input().SetScreenSize(720, 1280);
  grimzel::RegisterScenes(world.sceneRegistry());
  grimzel::RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
  grimzel::CreatePersistentObjects(world);
  world.OpenScene("bramko");
  for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);

  gz::GameObject* nose = world.Find("NoseController");
  gz::Camera* cam = gz::Camera::main(world);
  if (!nose || !cam) {
    state.SkipWithError("the bramko scene has no NoseController or main camera");
    return;
  }
  const gz::Vec3 at = cam->WorldToScreenPoint(nose->transform().position());
  input.Touch(0, gz::TouchPhase::Began, {at.x, at.y});
  world.Step(1.0f / 60.0f);
  int frame = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame++) * 0.1f;
    input.Touch(0, gz::TouchPhase::Moved, {at.x + 60.0f * std::sin(t), at.y + 30.0f * std::cos(t)});
    world.Step(1.0f / 60.0f);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BramkoFrameDraggingTheNose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
