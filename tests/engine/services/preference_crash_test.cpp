// A save cut short by SIGKILL must leave a file that loads and holds one whole generation of
// values: the one before the interrupted save, or the one it was writing.

#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.h"
#include "engine/services/preference_store.h"
#include "tests/engine/services/kill_child.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::FilesIn;
using testing_services::KillDuringWork;
using testing_services::ReportReady;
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
  PreferenceStore store(file);
  store.Load();
  int gen = store.GetInt("gen", 0);
  for (bool first = true;; first = false) {
    WriteGeneration(store, ++gen);
    if (!store.Save()) _exit(2);
    if (first) ReportReady(ready_fd);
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
    ASSERT_TRUE(KillDuringWork([&](int ready_fd) { RunSaver(file, ready_fd); },
                               static_cast<useconds_t>(delay_us(rng))));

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
