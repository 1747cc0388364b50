// The game's cold start to its first drawn frame (`grimzel --offscreen --frames 1`, a new
// process each time, so nothing built in an earlier run helps): to the splash, the game's own
// first scene, and straight into bramko's workshop. Each runs beside the floor program
// (bench_startup_floor: an OpenGL ES context, a clear and a read-back, nothing more), turn
// about in the same run so both see the same machine. The goal is a start under twice the
// floor. Both binaries are looked up beside this one in the build folder.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end with its output thrown away; the wall-clock seconds it took, or a
// negative number if it could not start or failed.
double TimeRun(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1.0;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1.0;
}

// `scene`: empty for the game's own first scene (the splash), else a scene opened straight away
// (bramko's workshop: the heaviest first frame a child can reach).
void BM_ColdStartBesideTheFloor(benchmark::State& state, const char* scene) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const std::vector<std::string> floor{(here / "bench_startup_floor").string()};
  std::vector<std::string> game{(here.parent_path() / "apps" / "grimzel").string(), "--offscreen",
                                "--frames", "1"};
  if (*scene) game.insert(game.end(), {"--scene", scene});
  const std::vector<std::string>* const programs[] = {&floor, &game};
  for (const std::vector<std::string>* argv : programs) {
    if (!fs::exists(argv->front())) {
      state.SkipWithError((argv->front() + " is missing: build it first").c_str());
      return;
    }
  }
  // The game keeps its settings in a data folder of its own here, not the user's.
  const fs::path data = fs::temp_directory_path() / "grimzel_bench_startup";
  fs::create_directories(data);
  setenv("GRIMZEL_DATA_DIR", data.c_str(), 1);

  double floor_total = 0.0, game_total = 0.0;
  for (auto _ : state) {
    const double f = TimeRun(floor), g = TimeRun(game);
    if (f < 0.0 || g < 0.0) {
      state.SkipWithError(f < 0.0 ? "the floor program failed" : "the game failed to start");
      break;
    }
    floor_total += f;
    game_total += g;
    state.SetIterationTime(g);
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0 && floor_total > 0.0) {
    state.counters["floor_ms"] = 1000.0 * floor_total / runs;
    state.counters["game_ms"] = 1000.0 * game_total / runs;
    state.counters["game_per_floor"] = game_total / floor_total;
  }
  fs::remove_all(data);
}
// Each run is a few tenths of a second: twenty pairs give a steady mean.
BENCHMARK_CAPTURE(BM_ColdStartBesideTheFloor, FirstScene, "")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStartBesideTheFloor, BramkoWorkshop, "bramko")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
