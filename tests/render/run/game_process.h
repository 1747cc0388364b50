#pragma once
// Runs the game binary as a child process of a test: its own data folders, its output in a log
// file, its exit status and peak resident memory read back with wait4.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/png.h"

extern char** environ;

namespace gz::test {

// Starts `args[0]` with the rest as its arguments, stdout and stderr into `log`; -1 on failure.
// `fd3`, when not -1, becomes the child's descriptor 3.
inline pid_t SpawnProcess(std::vector<std::string> args, const std::string& log, int fd3 = -1) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  if (fd3 != -1) posix_spawn_file_actions_adddup2(&files, fd3, 3);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : pid;
}

class GameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("grimzel_run_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  // Starts the game with these arguments; its output goes to `<name>.log`.
  pid_t Start(const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> all = {GRIMZEL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return SpawnProcess(all, Log(name).string());
  }

  // Waits for the child; its peak resident memory in kilobytes goes to `peak_kb` when given.
  static int Wait(pid_t pid, long* peak_kb = nullptr) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (peak_kb) *peak_kb = usage.ru_maxrss;
    return status;
  }

  // Waits until the game has opened its first scene (at most 30 s), then a little longer, so
  // that frames are running.
  void WaitUntilPlaying(const std::string& name) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadLog(name).find("Opened scene") == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  // The status of a run that should have ended as on a window close, explained when it did not.
  ::testing::AssertionResult EndedCleanly(int status, const std::string& name) const {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (WIFSIGNALED(status))
      failure << "ended by signal " << WTERMSIG(status);
    else
      failure << "exit status " << WEXITSTATUS(status);
    return failure << "; its log:\n" << ReadLog(name);
  }

  std::filesystem::path Log(const std::string& name) const { return dir_ / (name + ".log"); }
  std::string ReadLog(const std::string& name) const { return Slurp(Log(name)); }
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Asks for the picture and the scene dump a closed window writes.
  std::vector<std::string> OutputArgs() const {
    return {"--screenshot", (dir_ / "shot.png").string(), "--dump-scene",
            (dir_ / "dump.json").string()};
  }
  // Both were written: a picture of the screen's size and a dump of the last frame.
  void ExpectOutputs(int width, int height) const {
    const Image shot = ReadPng((dir_ / "shot.png").string());
    EXPECT_EQ(shot.Width(), width);
    EXPECT_EQ(shot.Height(), height);
    EXPECT_NE(Slurp(dir_ / "dump.json").find("\"frame\":"), std::string::npos) << "no scene dump";
  }

  std::filesystem::path dir_;
};

}  // namespace gz::test
