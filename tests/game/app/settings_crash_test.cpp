// A settings save or a migration cut short by SIGKILL must leave settings that the next start
// loads cleanly (a whole set of values, the one before or the one being written) and must not
// leave temporary files behind for good: the next start sweeps them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/log.h"
#include "game/app/persistent_objects.h"
#include "tests/engine/services/kill_child.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

namespace fs = std::filesystem;

// Every value of one set follows from its number, so a mix of two sets shows.
void PutGeneration(int gen) {
  DataManager::FxOn = gen % 2 == 0;
  DataManager::MusicOn = gen % 2 == 0;
  DataManager::Language = static_cast<LangToChoose>(gen % 4);
  DataManager::appAlreadyRated = gen % 2 == 0;
}

void ExpectWholeGeneration() {
  const bool even = DataManager::FxOn;
  EXPECT_EQ(DataManager::MusicOn, even);
  EXPECT_EQ(static_cast<int>(DataManager::Language) % 2 == 0, even);
}

std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      found.push_back(entry.path().filename().string());
  return found;
}

class SettingsCrash : public AppTest {
 protected:
  // Forks a child that runs `step(gen)` for gen = 1, 2, ... until it is killed (it reports the
  // first finished step), kills it after a random pause, then loads the settings as the next
  // start does and checks them. Returns how many kills left a temporary file to sweep.
  int KillRepeatedly(const std::function<void(int)>& step) {
    CreatePersistentObjects(h.world());
    const std::string saves = data.path() + "/Saves";
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delay_us(0, 2000);
    int swept = 0;
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      EXPECT_TRUE(gz::testing_services::KillDuringWork(
          [&step](int ready_fd) {
            for (int gen = 1;; ++gen) {
              step(gen);
              if (gen == 1) gz::testing_services::ReportReady(ready_fd);
            }
          },
          static_cast<useconds_t>(delay_us(rng))));
      if (!Temporaries(saves).empty()) ++swept;
      gz::LogCapture log;
      DataManager::RestoreLaunchValues();
      SaveLoad::instance->LoadData();  // what the next start runs
      EXPECT_FALSE(log.HasLevel(gz::LogLevel::Warning)) << log.Text();
      EXPECT_FALSE(log.HasLevel(gz::LogLevel::Error)) << log.Text();
      ExpectWholeGeneration();
      EXPECT_EQ(ReadSettings(data.settings()).first, 1);
      EXPECT_EQ(Temporaries(saves), std::vector<std::string>{});
      EXPECT_FALSE(fs::exists(data.legacy())) << "a migration that loaded drops the old file";
      if (HasFailure()) break;
    }
    return swept;
  }
};

TEST_F(SettingsCrash, AKillDuringASaveLeavesSettingsTheNextStartLoads) {
  const int swept = KillRepeatedly([](int gen) {
    PutGeneration(gen);
    SaveLoad::instance->SaveData();
  });
  // The pause is random: most kills land inside a save, where its temporary file exists.
  EXPECT_GT(swept, 0) << "no kill landed inside a save; the sweep went untested";
}

TEST_F(SettingsCrash, AKillDuringAMigrationLeavesSettingsTheNextStartLoads) {
  const std::string legacy = data.legacy();
  const int swept = KillRepeatedly([&legacy](int gen) {
    // The earlier release's file appears whole (renamed into place), as it would after an
    // update; then the start migrates it.
    gz::BinaryWriter w;
    w.WriteRecord(LegacySettingsRecord{.SaveVersion = 0,
                                       .FxOn = gen % 2 == 0,
                                       .MusicOn = gen % 2 == 0,
                                       .Language = static_cast<LangToChoose>(gen % 4)}
                      .ToRecord());
    const std::string next = legacy + ".next";
    std::ofstream(next, std::ios::binary)
        .write(reinterpret_cast<const char*>(w.Bytes().data()), static_cast<std::streamsize>(w.Bytes().size()));
    if (std::rename(next.c_str(), legacy.c_str()) != 0) _exit(4);
    SaveLoad::instance->LoadData();
  });
  EXPECT_GT(swept, 0) << "no kill landed inside a migration's save; the sweep went untested";
}

}  // namespace
}  // namespace grimzel::test
