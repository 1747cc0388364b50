// The game binary as a long-running process: an offscreen run keeps its memory flat however many
// frames it draws, SIGINT or SIGTERM ends a run without --frames the way a window close does, and
// an output whose reader went away costs the run nothing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/render/run/game_process.h"

namespace gz::test {
namespace {

// Small frames keep the run quick; the queue a driver builds up grows with frames, not pixels.
// One scene throughout: the game's own start moves on to heavier scenes.
const std::vector<std::string> kOffscreen = {"--offscreen", "--size", "72x128", "--fixed-dt",
                                             "0.0166", "--scene", "bramko"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Peak resident memory of whole runs, not a timing: a driver that queues every frame it is given
// and never waits grows by megabytes a frame.
TEST_F(GameProcess, MemoryOfAnOffscreenRunStaysFlatOverAThousandFrames) {
  long short_kb = 0, long_kb = 0;
  const pid_t short_run = Start("short", With(kOffscreen, {"--frames", "10"}));
  ASSERT_GT(short_run, 0);
  ASSERT_TRUE(EndedCleanly(Wait(short_run, &short_kb), "short"));
  const pid_t long_run = Start("long", With(kOffscreen, {"--frames", "1000"}));
  ASSERT_GT(long_run, 0);
  ASSERT_TRUE(EndedCleanly(Wait(long_run, &long_kb), "long"));
  EXPECT_LE(long_kb, short_kb + short_kb / 10)
      << "peak after 10 frames " << short_kb / 1024 << " MB, after 1000 frames " << long_kb / 1024
      << " MB";
}

// A launcher that reads the game's log and then goes away leaves it writing into a broken pipe:
// the run must go on to its end and still write its outputs, not die of SIGPIPE at the next line.
TEST_F(GameProcess, ALogPipeWithoutAReaderEndsNothing) {
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  close(pipe_ends[0]);  // nobody will ever read
  std::vector<std::string> args = With({GRIMZEL_BINARY}, With(kOffscreen, {"--frames", "30"}));
  args = With(args, OutputArgs());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(pipe_ends[1]);
  ASSERT_EQ(failed, 0);
  const int status = Wait(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status)));
  ExpectOutputs(72, 128);
}

class StopSignal : public GameProcess, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, EndsARunWithoutFramesLikeAWindowCloseAndWritesEverything) {
  const pid_t pid =
      Start("run", With(With(kOffscreen, OutputArgs()), {"--record", (dir_ / "rec.txt").string()}));
  ASSERT_GT(pid, 0);
  WaitUntilPlaying("run");
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ASSERT_TRUE(EndedCleanly(Wait(pid), "run"));
  ExpectOutputs(72, 128);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "rec.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& p) {
                           return std::string(p.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace gz::test
