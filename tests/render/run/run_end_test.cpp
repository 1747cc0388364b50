// The game binary as a long-running process: an offscreen run keeps its memory flat however many
// frames it draws, and SIGINT or SIGTERM ends a run without --frames the way a window close does.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/png.h"

extern char** environ;

namespace gz {
namespace {

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("grimzel_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  // Starts the game offscreen at a small size with these extra arguments; its output goes to
  // `<name>.log`. Returns the child's id, or -1.
  pid_t Start(const std::string& name, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {GRIMZEL_BINARY, "--offscreen", "--size", "72x128", "--fixed-dt", "0.0166"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = Log(name).string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
  }

  // Waits for the child; its peak resident memory in kilobytes goes to `peak_kb` when given.
  static int Wait(pid_t pid, long* peak_kb = nullptr) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (peak_kb) *peak_kb = usage.ru_maxrss;
    return status;
  }

  std::filesystem::path Log(const std::string& name) const { return dir_ / (name + ".log"); }
  std::string ReadLog(const std::string& name) const {
    std::ifstream in(Log(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::filesystem::path dir_;
};

// Peak resident memory of whole runs, not a timing: a driver that queues every frame it is given
// and never waits grows by megabytes a frame.
TEST_F(GameProcess, MemoryOfAnOffscreenRunStaysFlatOverAThousandFrames) {
  long short_kb = 0, long_kb = 0;
  const pid_t short_run = Start("short", {"--frames", "10"});
  ASSERT_GT(short_run, 0);
  const int short_status = Wait(short_run, &short_kb);
  ASSERT_TRUE(WIFEXITED(short_status) && WEXITSTATUS(short_status) == 0) << "see " << Log("short");
  const pid_t long_run = Start("long", {"--frames", "1000"});
  ASSERT_GT(long_run, 0);
  const int long_status = Wait(long_run, &long_kb);
  ASSERT_TRUE(WIFEXITED(long_status) && WEXITSTATUS(long_status) == 0) << "see " << Log("long");
  EXPECT_LE(long_kb, short_kb + short_kb / 10)
      << "peak after 10 frames " << short_kb / 1024 << " MB, after 1000 frames " << long_kb / 1024 << " MB";
}

class StopSignal : public GameProcess, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, EndsARunWithoutFramesLikeAWindowCloseAndWritesEverything) {
  const pid_t pid = Start("run", {"--screenshot", (dir_ / "shot.png").string(), "--dump-scene",
                                  (dir_ / "dump.json").string(), "--record", (dir_ / "rec.txt").string()});
  ASSERT_GT(pid, 0);
  // The signal must come while frames run, not while the game still starts up.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadLog("run").find("Opened scene") == std::string::npos && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(pid, GetParam()), 0);
  const int status = Wait(pid);

  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "; see "
                                 << Log("run");
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadLog("run");
  const Image shot = ReadPng((dir_ / "shot.png").string());
  EXPECT_EQ(shot.Width(), 72);
  EXPECT_EQ(shot.Height(), 128);
  std::ifstream dump(dir_ / "dump.json");
  const std::string json((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(json.find("\"frame\":"), std::string::npos) << json.substr(0, 200);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "rec.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& p) { return std::string(p.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

}  // namespace
}  // namespace gz
