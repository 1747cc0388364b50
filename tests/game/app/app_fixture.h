#pragma once
// What the game/app suites share: a private data folder per test, the device services swapped
// for fakes, the global state back at its launch values, and the helpers to write and read the
// settings files the way the game does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/sounds/sound_list.h"
#include "engine/audio/audio_system.h"
#include "engine/services/binary_serializer.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/app/data_manager.h"
#include "game/app/debug_script.h"
#include "game/app/lang.h"
#include "game/app/save_load.h"
#include "game/app/settings_record.h"
#include "game/sound/sound_manager.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {

// A world with the fakes in place and the globals as a fresh launch has them.
class AppTest : public ::testing::Test {
 protected:
  AppTest() : scope_(fakes.Registry()) {
    DataManager::RestoreLaunchValues();
    Lang::lang.clear();
    Lang::count = 0;
    SaveLoad::instance.Reset();
    SoundManager::instance.Reset();
    DebugScript::T_DebugText.Reset();
    RegisterSounds(h.world().GetSystem<gz::AudioSystem>().Engine().Bank());
  }

  // ---- Files as the game writes them ------------------------------------------------------------
  static void WriteFile(const std::string& path, const gz::BinaryWriter& w) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(gz::WriteBinaryFile(path, w));
  }
  static void WriteSettings(const std::string& path, int32_t version, const SettingsRecord& r) {
    gz::BinaryWriter w;
    w.WriteInt(version);
    w.WriteRecord(r.ToRecord());
    WriteFile(path, w);
  }
  // The version value and record of a settings file (throws gz::SerializationError).
  static std::pair<int32_t, SettingsRecord> ReadSettings(const std::string& path) {
    gz::BinaryReader r = gz::BinaryReader::FromFile(path);
    const int32_t version = r.ReadInt();
    return {version, SettingsRecord::FromRecord(r.ReadRecord())};
  }

  TempDataFolder data;
  gz::FakeServices fakes;
  gz::ScopedServices scope_;
  gz::test::Harness h;
};

}  // namespace grimzel::test
