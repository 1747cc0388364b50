// The screenshot editor's sticker library, cold (nothing drawn yet):
//   - the editor's start: every folder's sprites handed out, still blank (the buttons are made
//     over them);
//   - a folder's page opening for the first time: its stickers drawn from the colour emoji font
//     at their full size;
//   - all nine folders drawn, what building the library eagerly at the start would cost.

#include <benchmark/benchmark.h>

#include <string>

#include "content/stickers/sticker_folders.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/photo/sticker_resources.h"

namespace {

std::string PathOf(const grimzel::StickerFolder& folder) {
  return std::string(grimzel::ScreenshotEditScript::kStickerPath) + folder.name;
}

size_t LoadAll(bool draw) {
  size_t stickers = 0;
  for (const grimzel::StickerFolder& folder : grimzel::StickerFolders()) {
    stickers += grimzel::LoadAllStickerSprites(PathOf(folder)).size();
    if (draw) grimzel::DrawStickerFolder(PathOf(folder));
  }
  return stickers;
}

void BM_EditorStartLoadsNineFolders(benchmark::State& state) {
  grimzel::RegisterStickers();
  size_t stickers = 0;
  for (auto _ : state) {
    grimzel::ForgetStickerSprites();
    benchmark::DoNotOptimize(stickers = LoadAll(false));
  }
  state.counters["stickers"] = static_cast<double>(stickers);
}
BENCHMARK(BM_EditorStartLoadsNineFolders)->Unit(benchmark::kMillisecond);

void BM_FirstOpenOfOnePage(benchmark::State& state) {
  grimzel::RegisterStickers();
  const std::string path = PathOf(grimzel::StickerFolders()[1]);
  for (auto _ : state) {
    state.PauseTiming();
    grimzel::ForgetStickerSprites();
    grimzel::LoadAllStickerSprites(path);
    state.ResumeTiming();
    grimzel::DrawStickerFolder(path);
  }
}
BENCHMARK(BM_FirstOpenOfOnePage)->Unit(benchmark::kMillisecond);

void BM_AllNineFoldersDrawn(benchmark::State& state) {
  grimzel::RegisterStickers();
  size_t stickers = 0;
  for (auto _ : state) {
    grimzel::ForgetStickerSprites();
    benchmark::DoNotOptimize(stickers = LoadAll(true));
  }
  state.counters["stickers"] = static_cast<double>(stickers);
}
BENCHMARK(BM_AllNineFoldersDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
