// A save cut short by SIGKILL must leave a file that loads and holds one whole generation of
// values: the one before the interrupted save, or the one it was writing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::FilesIn;
using testing_services::TempDir;

constexpr int kFillers = 150;  // big enough that a write takes a while to be cut into

void WriteGeneration(PreferenceStore& store, int gen) {
  store.SetInt("gen", gen);
  store.SetFloat("gen_float", gen * 0.5f);
  store.SetString("gen_text", "generation " + std::to_string(gen));
  for (int i = 0; i < kFillers; ++i) store.SetInt("filler_" + std::to_string(i), gen * 1000 + i);
}

void ExpectWholeGeneration(const PreferenceStore& store, int gen) {
  EXPECT_EQ(store.Entries().size(), 3u + kFillers);
  EXPECT_EQ(store.GetFloat("gen_float"), gen * 0.5f);
  EXPECT_EQ(store.GetString("gen_text"), "generation " + std::to_string(gen));
  for (int i = 0; i < kFillers; ++i) {
    ASSERT_EQ(store.GetInt("filler_" + std::to_string(i), -1), gen * 1000 + i) << "entry " << i;
  }
}

// The child: continue from what is on disk, report the first save, then save forever.
[[noreturn]] void RunSaver(const std::string& file, int ready_fd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
  Log::SetEchoEnabled(false);
  PreferenceStore store(file);
  store.Load();
  int gen = store.GetInt("gen", 0);
  for (bool first = true;; first = false) {
    WriteGeneration(store, ++gen);
    if (!store.Save()) _exit(2);
    if (first) {
      char byte = 1;
      if (write(ready_fd, &byte, 1) != 1) _exit(3);
      close(ready_fd);
    }
  }
}

TEST(PreferenceCrashSafety, SigkillDuringSavesAlwaysLeavesAWholeGeneration) {
  TempDir dir;
  const std::string file = dir / PreferenceStore::kFileName;
  std::mt19937 rng(20231223);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int last_gen = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipe_fds[0]);
      RunSaver(file, pipe_fds[1]);
    }
    close(pipe_fds[1]);
    char byte = 0;
    ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1) << "the child never finished a save";
    close(pipe_fds[0]);
    usleep(static_cast<useconds_t>(delay_us(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    LogCapture log;
    PreferenceStore store(file);
    ASSERT_TRUE(store.Load()) << log.Text();
    const int gen = store.GetInt("gen", -1);
    ASSERT_GT(gen, last_gen) << "the child saved at least once after the last kill";
    ExpectWholeGeneration(store, gen);
    if (HasFatalFailure()) return;
    last_gen = gen;
  }
  // Loading cleared the temporary file of the interrupted save.
  EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{PreferenceStore::kFileName});
}

}  // namespace
}  // namespace gz
