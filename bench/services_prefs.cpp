// The preference store's cost at the end of a frame that changed it: encoding 200 entries, and a
// full atomic save (write, fsync, rename, folder fsync) of them; and what a minute of play that
// changes the store every frame asks of the disk (saves and fsyncs per minute).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/services/preference_store.h"
#include "engine/services/preference_store_system.h"

namespace {

struct BenchFolder {
  std::string path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gz-bench-prefs-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// What the game keeps: pose records of 28 floats each, their "Save_" strings and a counter.
void Fill(gz::PreferenceStore& store, int entries) {
  for (int i = 0; store.Entries().size() < static_cast<size_t>(entries); ++i) {
    store.SetFloat("EyebrowController_base_X" + std::to_string(i), i * 0.01f);
    store.SetFloat("L_Eye_Y" + std::to_string(i), -i * 0.02f);
    if (i % 14 == 0) store.SetString("Save_" + std::to_string(i / 14), std::to_string(12345678 + i));
  }
  store.SetInt("Saves", entries / 28);
}

void BM_PreferenceSerialize200(benchmark::State& state) {
  gz::PreferenceStore store("/nonexistent/prefs.bin");
  Fill(store, 200);
  for (auto _ : state) benchmark::DoNotOptimize(store.Serialize());
}
BENCHMARK(BM_PreferenceSerialize200);

void BM_PreferenceSave200(benchmark::State& state) {
  BenchFolder folder;
  gz::PreferenceStore store(folder.path + "/prefs.bin");
  Fill(store, 200);
  for (auto _ : state) {
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PreferenceSave200)->Unit(benchmark::kMicrosecond);

void BM_PreferenceLoad200(benchmark::State& state) {
  BenchFolder folder;
  gz::PreferenceStore store(folder.path + "/prefs.bin");
  Fill(store, 200);
  store.Save();
  for (auto _ : state) {
    if (!store.Load()) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_PreferenceLoad200)->Unit(benchmark::kMicrosecond);

// A child shaping the mouth for a minute at 60 fps: the face's entries change in every frame.
// The counters are per minute of play; the time is what the minute's saves cost the frame loop.
void BM_PreferenceMinuteOfShaping(benchmark::State& state) {
  BenchFolder folder;
  double saves = 0, fsyncs = 0;
  for (auto _ : state) {
    gz::PreferenceStore store(folder.path + "/prefs.bin");
    Fill(store, 200);
    gz::World world(gz::WorldConfig{.deterministic_clock = true});
    world.AddSystem(std::make_unique<gz::PreferenceStoreSystem>(store));
    for (int frame = 0; frame < 60 * 60; ++frame) {
      store.SetFloat("L_Eye_Y0", static_cast<float>(frame) * 1e-3f);
      world.Step(1.0f / 60.0f);
    }
    world.NotifyQuit();
    saves += static_cast<double>(store.saveCounters().saves);
    fsyncs += static_cast<double>(store.saveCounters().fsyncs);
  }
  state.counters["saves_per_minute"] = benchmark::Counter(saves, benchmark::Counter::kAvgIterations);
  state.counters["fsyncs_per_minute"] = benchmark::Counter(fsyncs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PreferenceMinuteOfShaping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
