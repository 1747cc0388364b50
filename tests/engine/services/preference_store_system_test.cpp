// When the frame loop saves the preference store: at most once a second while changes keep
// coming, never more than a second behind, and always at pause and quit.

#include "engine/services/preference_store_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/services/preference_store.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::TempDir;

constexpr float kFrame = 1.0f / 60.0f;

class PreferenceSaving : public ::testing::Test {
 protected:
  // What a kill right now would leave: the value the file holds.
  int OnDisk() {
    PreferenceStore reader(file);
    reader.Load();
    return reader.GetInt("Mouth", -1);
  }

  TempDir dir;
  std::string file = dir / PreferenceStore::kFileName;
  PreferenceStore store{file};
  World world{{.deterministic_clock = true}};
  void SetUp() override { world.AddSystem(std::make_unique<PreferenceStoreSystem>(store)); }
};

// A child shaping the mouth for a minute changes the store in every frame.
TEST_F(PreferenceSaving, AMinuteOfChangesEveryFrameSavesAboutOnceASecondAndNeverFallsBehind) {
  int frame = 0;
  int most_frames_behind = 0;
  for (; frame < 60 * 60; ++frame) {
    store.SetInt("Mouth", frame);
    world.Step(kFrame);
    most_frames_behind = std::max(most_frames_behind, frame - OnDisk());
  }
  const auto& counters = store.saveCounters();
  EXPECT_LE(counters.saves, 61u);
  EXPECT_GE(counters.saves, 59u) << "it still saves while the changes go on";
  EXPECT_EQ(counters.fsyncs, 2 * counters.saves);
  EXPECT_LE(most_frames_behind, 60) << "a kill loses at most the last second";

  // The changes stop: the last one reaches the disk within the second, without a pause.
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_EQ(OnDisk(), frame - 1);
  EXPECT_FALSE(store.IsDirty());
  const uint64_t saves = counters.saves;
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  EXPECT_EQ(counters.saves, saves) << "nothing changed, nothing written";
}

TEST_F(PreferenceSaving, PauseAndQuitSaveAtOnceEvenRightAfterASave) {
  store.SetInt("Mouth", 1);
  world.Step(kFrame);
  ASSERT_EQ(OnDisk(), 1) << "a change after a quiet spell is saved at the end of its frame";

  store.SetInt("Mouth", 2);
  world.Step(kFrame);
  EXPECT_EQ(OnDisk(), 1) << "within the second: it waits";
  world.NotifyPause(true);  // focus loss and minimising pause too
  EXPECT_EQ(OnDisk(), 2) << "a pause saves at once";

  store.SetInt("Mouth", 3);
  world.NotifyPause(false);
  world.Step(kFrame);
  EXPECT_EQ(OnDisk(), 2) << "within the second of the pause's save: it waits";
  world.NotifyQuit();
  EXPECT_EQ(OnDisk(), 3) << "quitting saves at once";
}

}  // namespace
}  // namespace gz
