// Building a character's content at start-up: its whole workshop scene opened in a fresh world
// (every mesh, picture, collider and component, up to the scene's wake-up), and the parts that
// cost most on their own. Every character shares this builder, so these figures hold for all.
// The goal for the whole scene is under 30 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/characters/bramko.h"
#include "content/characters/character_list.h"
#include "content/models/face_picture.h"
#include "content/models/head_model.h"
#include "content/models/head_shape.h"
#include "content/models/workshop_props.h"
#include "content/scenes/scene_list.h"
#include "content/sounds/sound_list.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/app/persistent_objects.h"

namespace {

using grimzel::Bramko;

// The argument picks the character, in selection order (0 bramko ... 5 ulmara).
void BM_WorkshopSceneOpened(benchmark::State& state) {
  const grimzel::CharacterDef& character =
      *grimzel::AllCharacters()[static_cast<size_t>(state.range(0))];
  state.SetLabel(character.id);
  const auto dir = std::filesystem::temp_directory_path() / "grimzel_bench_content";
  std::filesystem::create_directories(dir);
  setenv("GRIMZEL_DATA_DIR", dir.c_str(), 1);
  gz::Log::SetEchoEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<gz::World>(gz::WorldConfig{.deterministic_clock = true});
    world->input().SetScreenSize(720, 1280);
    grimzel::RegisterScenes(world->sceneRegistry());
    grimzel::RegisterSounds(world->GetSystem<gz::AudioSystem>().Engine().Bank());
    grimzel::CreatePersistentObjects(*world);
    state.ResumeTiming();
    if (!world->OpenScene(character.name)) {
      state.SkipWithError("the workshop scene did not open");
      break;
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WorkshopSceneOpened)
    ->DenseRange(0, static_cast<int>(grimzel::AllCharacters().size()) - 1)
    ->ArgName("character")
    ->Unit(benchmark::kMillisecond);

void BM_FacePicture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gz::Image picture = grimzel::models::PaintFacePicture(Bramko(), size);
    benchmark::DoNotOptimize(picture.Data());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_FacePicture)->Arg(1024)->ArgName("size")->Unit(benchmark::kMillisecond);

void BM_HeadMesh(benchmark::State& state) {
  const grimzel::HeadShape shape(Bramko().head);
  for (auto _ : state) benchmark::DoNotOptimize(grimzel::models::MakeHeadMesh(shape));
}
BENCHMARK(BM_HeadMesh)->Unit(benchmark::kMillisecond);

void BM_LightHeadMesh(benchmark::State& state) {
  const grimzel::HeadShape shape(Bramko().head);
  for (auto _ : state)
    benchmark::DoNotOptimize(grimzel::models::MakeHeadMesh(shape, grimzel::models::kLightHead));
}
BENCHMARK(BM_LightHeadMesh)->Unit(benchmark::kMillisecond);

// Painted afresh every time: what the first visit to a workshop pays.
void BM_BackdropPicture(benchmark::State& state) {
  for (auto _ : state) {
    gz::Image picture = grimzel::models::PaintBackdropPicture(Bramko().colours);
    benchmark::DoNotOptimize(picture.Data());
  }
}
BENCHMARK(BM_BackdropPicture)->Unit(benchmark::kMillisecond);

// A later visit: the kept pictures, copied into textures of the scene's own.
void BM_KeptPictures(benchmark::State& state) {
  const grimzel::CharacterDef& character = Bramko();
  benchmark::DoNotOptimize(grimzel::models::MakeFaceTexture(character));
  benchmark::DoNotOptimize(grimzel::models::MakeBackdropTexture(character.colours));
  for (auto _ : state) {
    benchmark::DoNotOptimize(grimzel::models::MakeFaceTexture(character));
    benchmark::DoNotOptimize(grimzel::models::MakeBackdropTexture(character.colours));
  }
}
BENCHMARK(BM_KeptPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
