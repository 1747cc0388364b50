#include "engine/services/preference_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/files.h"
#include "engine/services/preference_store_system.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

using testing_services::FilesIn;
using testing_services::TempDir;

using namespace std::string_literals;
const std::string kOddText = "Grüße\n\0x"s;  // non-ASCII, a newline and a NUL byte

class PreferenceStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file = dir / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.Load());  // no file yet: a first start
    store.SetInt("Saves", 3);
    store.SetFloat("EyebrowController_base_X-1", -0.25f);
    store.SetFloat("L_Eye_Y3", std::nanf(""));  // refused: a NaN would come back every launch
    store.SetString("Save_2", "41337");
    store.SetString("empty", "");
    store.SetString("utf8 and \"quotes\"", kOddText);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore again(file);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Entries().size(), 5u);
  EXPECT_EQ(again.GetInt("Saves"), 3);
  EXPECT_EQ(again.GetFloat("EyebrowController_base_X-1"), -0.25f);
  EXPECT_FALSE(again.HasKey("L_Eye_Y3"));
  EXPECT_EQ(again.GetString("Save_2"), "41337");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetString("utf8 and \"quotes\""), kOddText);
  EXPECT_FALSE(again.HasKey("gone"));
}

TEST_F(PreferenceStoreTest, GettersGiveTheFallbackForMissingKeysAndOtherTypes) {
  PreferenceStore store(file);
  store.SetString("Save_0", "12");
  store.SetFloat("x", 1.5f);
  EXPECT_EQ(store.GetInt("Saves"), 0);
  EXPECT_EQ(store.GetInt("Saves", 7), 7);
  EXPECT_EQ(store.GetInt("Save_0", -1), -1);     // a string is not an int
  EXPECT_EQ(store.GetString("x", "none"), "none");
  EXPECT_EQ(store.GetInt("x", 4), 4);
  store.SetInt("x", 2);                          // a set replaces the type too
  EXPECT_EQ(store.GetInt("x"), 2);
  EXPECT_EQ(store.GetFloat("x", -1.0f), -1.0f);
  store.DeleteAll();
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(PreferenceStoreTest, SaveIfDirtyWritesOnlyAfterARealChange) {
  PreferenceStore store(file);
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_FALSE(Files::Exists(file)) << "nothing changed, nothing written";
  store.SetFloat("NoseController_X-1", 0.5f);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_TRUE(Files::Exists(file));

  Files::Delete(file);  // so that any further write shows
  store.SetFloat("NoseController_X-1", 0.5f);  // the same value again
  store.DeleteKey("absent");
  EXPECT_FALSE(store.IsDirty());
  store.SaveIfDirty();
  EXPECT_FALSE(Files::Exists(file));
  store.SetFloat("NoseController_X-1", 0.25f);
  store.SaveIfDirty();
  EXPECT_TRUE(Files::Exists(file));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsValuesAndRetriesAfterTheNextChange) {
  Files::MakeFolders(file);  // a folder in the way: every save fails
  PreferenceStore store(file);
  store.SetInt("Saves", 1);
  LogCapture log;
  EXPECT_FALSE(store.SaveIfDirty());
  EXPECT_EQ(log.Count("Preferences were not saved"), 1);
  store.SaveIfDirty();
  store.SaveIfDirty();
  EXPECT_EQ(log.Count("Preferences were not saved"), 1) << "retried without a change";
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(store.GetInt("Saves"), 1);

  std::filesystem::remove_all(file);
  store.SetInt("Saves", 2);
  EXPECT_TRUE(store.SaveIfDirty());
  PreferenceStore again(file);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("Saves"), 2);
}

// A save that fails the same way at every gesture logs one line for the cause, not one per
// gesture (and not two, the writer's and the store's); it says so when saving works again.
TEST_F(PreferenceStoreTest, AFailingSaveLogsItsCauseOnceAndItsRecovery) {
  Files::MakeFolders(file);  // a folder in the way
  PreferenceStore store(file);
  LogCapture log;
  for (int gesture = 1; gesture <= 3; ++gesture) {
    store.SetInt("Saves", gesture);
    EXPECT_FALSE(store.SaveIfDirty());
  }
  ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
  EXPECT_TRUE(log.Contains("Preferences were not saved to " + file + ": it is a folder"))
      << log.Text();

  std::filesystem::remove_all(file);
  store.SetInt("Saves", 4);
  EXPECT_TRUE(store.SaveIfDirty());
  EXPECT_TRUE(log.Contains("Preferences are saved to " + file + " again")) << log.Text();
}

// A data folder that is a file is not a damaged store: it is said as it is, and the file in
// the way is left alone.
TEST_F(PreferenceStoreTest, ADataFolderThatIsAFileIsNamedAsSuch) {
  std::ofstream(dir / "data") << "someone's file";
  PreferenceStore store(dir / "data/prefs.bin");
  LogCapture log;
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(log.Contains("The data folder " + dir / "data" + " is a file, not a folder"))
      << log.Text();
  EXPECT_FALSE(log.Contains("damaged")) << log.Text();
  store.SetInt("Saves", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("is a file, not a folder")) << log.Text();
  EXPECT_EQ(Files::ReadText(dir / "data"), "someone's file");
}

// Tiny CRC-32 so a case can be damaged in a way the checksum does not catch.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

std::string WithCrc(std::string body) {
  uint32_t crc = Crc32(body);
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(crc >> (8 * i)));
  return body;
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
  PreferenceStore source(file);
  source.SetInt("Saves", 2);
  source.SetString("Save_0", "123");
  source.SetFloat("R_Ear_Y-1", 0.75f);
  const std::string good = source.Serialize();
  std::string body = good.substr(0, good.size() - 4);

  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::string newer = good;
  newer[4] = 2;
  std::string bad_type = body;
  bad_type[12] = 9;  // the first entry's type byte, with a checksum that fits
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"a few bytes", good.substr(0, 9), "truncated"},
      {"cut in half", good.substr(0, good.size() / 2), "checksum does not match"},
      {"last byte missing", good.substr(0, good.size() - 1), "checksum does not match"},
      {"one bit flipped", flipped, "checksum does not match"},
      {"garbage", garbage, "not a preference file"},
      {"newer format", newer, "unknown format version 2"},
      {"unknown entry type", WithCrc(bad_type), "unknown type 9"},
      {"stray bytes", WithCrc(body + "xyz"), "stray bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files::WriteAtomic(file, std::string_view(c.bytes));
    LogCapture log;
    PreferenceStore store(file);
    store.SetInt("leftover", 1);
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.HasLevel(LogLevel::Warning));
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    EXPECT_TRUE(log.Contains("moved to " + file + ".corrupt")) << log.Text();
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(Files::ReadText(file + ".corrupt"), c.bytes);

    // The game goes on: the next save makes a good file again.
    store.SetInt("Saves", 1);
    ASSERT_TRUE(store.Save());
    PreferenceStore again(file);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("Saves"), 1);
  }

  // An unreadable entry of that name (here a folder) is set aside the same way.
  Files::Delete(file);
  Files::Delete(file + ".corrupt");
  Files::MakeFolders(file);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(log.Contains("cannot be read")) << log.Text();
  EXPECT_TRUE(store.Save());
}

// A file from a build that let a NaN or an infinity through is otherwise sound: the rest of the
// child's poses load, and the value that is no number reads as unset instead of spreading into
// the face it shapes.
TEST_F(PreferenceStoreTest, StoredValuesThatAreNotNumbersReadAsUnsetAndTheRestLoads) {
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    PreferenceStore source(file);
    source.SetInt("Saves", 2);
    source.SetFloat("R_Ear_Y-1", 0.75f);
    source.SetFloat("L_Ear_Y-1", -0.25f);
    const std::string good = source.Serialize();
    std::string body = good.substr(0, good.size() - 4);
    const float marker = 0.75f;
    const std::string marker_bytes(reinterpret_cast<const char*>(&marker), sizeof marker);
    const size_t at = body.find(marker_bytes);
    ASSERT_NE(at, std::string::npos);
    body.replace(at, sizeof bad, std::string(reinterpret_cast<const char*>(&bad), sizeof bad));
    Files::WriteAtomic(file, std::string_view(WithCrc(body)));

    LogCapture log;
    PreferenceStore store(file);
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetFloat("R_Ear_Y-1", 0.5f), 0.5f);
    EXPECT_EQ(store.GetFloat("L_Ear_Y-1", 0.5f), -0.25f);
    EXPECT_EQ(store.GetInt("Saves"), 2);
    EXPECT_TRUE(log.Contains("were not numbers")) << log.Text();
    EXPECT_FALSE(Files::Exists(file + ".corrupt"));
  }
}

// A store named by a phone path lives below the external root, damaged file and all.
TEST_F(PreferenceStoreTest, AStoreOnAGamePathGoesThroughTheMapping) {
  testing_services::ScopedEnv ext("GRIMZEL_EXTERNAL_DIR", dir.path);
  const std::string game_file = "/storage/emulated/0/prefs/prefs.bin";
  PreferenceStore store(game_file);
  store.SetInt("Saves", 4);
  ASSERT_TRUE(store.Save());
  ASSERT_TRUE(Files::Exists(dir / "prefs/prefs.bin"));
  PreferenceStore again(game_file);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("Saves"), 4);

  Files::WriteAtomic(game_file, std::string_view("garbage"));
  LogCapture log;
  EXPECT_FALSE(again.Load());
  EXPECT_TRUE(again.Entries().empty());
  EXPECT_EQ(Files::ReadText(dir / "prefs/prefs.bin.corrupt"), "garbage") << log.Text();
  EXPECT_FALSE(Files::Exists(game_file));

  LogCapture refused;
  PreferenceStore outside("/storage/emulated/0/../prefs.bin");
  EXPECT_FALSE(outside.Load());
  EXPECT_TRUE(refused.Contains("leaves the external storage folder")) << refused.Text();
}

TEST_F(PreferenceStoreTest, SharedStoreCanBePointedAtATestFolder) {
  PreferenceStore& shared = PreferenceStore::Shared();
  EXPECT_EQ(shared.FilePath().rfind(std::getenv("GRIMZEL_DATA_DIR"), 0), 0u);
  const std::string original = shared.FilePath();

  ASSERT_TRUE(shared.Reopen(file));
  EXPECT_EQ(&shared, &PreferenceStore::Shared());
  EXPECT_TRUE(shared.Entries().empty());
  shared.SetInt("Saves", 9);
  shared.Save();
  shared.Reopen(original);
  EXPECT_FALSE(shared.HasKey("Saves"));
  shared.Reopen(file);
  EXPECT_EQ(shared.GetInt("Saves"), 9);
  shared.Reopen(original);
}

TEST_F(PreferenceStoreTest, TheFrameSavesChangesAtItsEndAndOnPauseAndQuit) {
  PreferenceStore store(file);
  World world({.deterministic_clock = true});
  world.AddSystem(std::make_unique<PreferenceStoreSystem>(store));

  world.Step(0.02f);
  EXPECT_FALSE(Files::Exists(file));
  store.SetInt("Saves", 1);
  world.Step(0.02f);
  EXPECT_FALSE(store.IsDirty());
  PreferenceStore reader(file);
  reader.Load();
  EXPECT_EQ(reader.GetInt("Saves"), 1);

  Files::Delete(file);
  world.NotifyPause(true);
  EXPECT_TRUE(Files::Exists(file)) << "pausing always saves";
  Files::Delete(file);
  world.NotifyQuit();
  EXPECT_TRUE(Files::Exists(file)) << "quitting always saves";
}

}  // namespace
}  // namespace gz
