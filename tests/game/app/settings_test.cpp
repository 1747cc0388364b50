// The settings store: a first start follows the device language and writes the file at once,
// files from other releases or damaged ones fall back to the defaults without ever stopping the
// game, the earlier release's file is migrated, a second store removes itself, and a save that
// cannot finish keeps the previous file.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/services/files.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/persistent_objects.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsTest : public AppTest {
 protected:
  void Start() {
    CreatePersistentObjects(h.world());
    h.Step();
  }
  void ExpectDefaults(LangToChoose language) {
    EXPECT_EQ(DataManager::SaveVersion, 1);
    EXPECT_TRUE(DataManager::FxOn);
    EXPECT_TRUE(DataManager::MusicOn);
    EXPECT_FALSE(DataManager::appAlreadyRated);
    EXPECT_EQ(DataManager::Language, language);
  }
};

// ---- First start --------------------------------------------------------------------------------

struct FirstStartCase {
  gz::SystemLanguage system;
  LangToChoose expected;
  const char* please_wait;
};

class FirstStart : public SettingsTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, FollowsTheSystemLanguageAndWritesTheFileAtOnce) {
  fakes.system_info.language = GetParam().system;
  CreatePersistentObjects(h.world());
  // Loaded and written when the object is made, before any frame runs.
  ExpectDefaults(GetParam().expected);
  EXPECT_TRUE(h.log().Contains("initgame"));
  EXPECT_EQ(h.log().Count("SaveData"), 1);
  const auto [version, record] = ReadSettings(data.settings());
  EXPECT_EQ(version, 1);
  EXPECT_EQ(record.Language, GetParam().expected);
  EXPECT_TRUE(record.FxOn && record.MusicOn && !record.appAlreadyRated);

  h.Step();
  EXPECT_EQ(SaveLoad::instance->StopInputText->text, GetParam().please_wait);
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 10);
  EXPECT_EQ(DataManager::swipeCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FirstStart,
    ::testing::Values(
        FirstStartCase{gz::SystemLanguage::German, LangToChoose::German, "Warten Sie mal..."},
        FirstStartCase{gz::SystemLanguage::Italian, LangToChoose::English, "Please wait..."},
        FirstStartCase{gz::SystemLanguage::French, LangToChoose::French,
                       "Patientez s'il vous plait..."},
        FirstStartCase{gz::SystemLanguage::Spanish, LangToChoose::Spanish, "Por favor espera..."}));

// ---- Reading the settings file ------------------------------------------------------------------

TEST_F(SettingsTest, AStoredFileIsLoadedAsWritten) {
  WriteSettings(data.settings(), 1,
                {.SaveVersion = 1,
                 .FxOn = false,
                 .MusicOn = true,
                 .Language = LangToChoose::Spanish,
                 .appAlreadyRated = true});
  Start();
  EXPECT_TRUE(h.log().Contains("Open new file"));
  EXPECT_FALSE(h.log().Contains("SaveData"));  // nothing to write back
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_TRUE(DataManager::MusicOn);
  EXPECT_EQ(DataManager::Language, LangToChoose::Spanish);
  EXPECT_TRUE(DataManager::appAlreadyRated);
}

TEST_F(SettingsTest, AVersionTwoFileGivesTheDefaultsAndIsReplacedAtTheNextSave) {
  fakes.system_info.language = gz::SystemLanguage::French;
  WriteSettings(data.settings(), 2,
                {.SaveVersion = 2,
                 .FxOn = false,
                 .MusicOn = false,
                 .Language = LangToChoose::German,
                 .appAlreadyRated = true});
  const std::string before = Bytes(data.settings());
  Start();
  EXPECT_TRUE(h.log().Contains("Open new file"));
  ExpectDefaults(LangToChoose::French);
  EXPECT_EQ(Bytes(data.settings()), before);  // kept until the next save

  SaveLoad::instance->SaveData();  // what closing the options panel does
  const auto [version, record] = ReadSettings(data.settings());
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(record.FxOn);
  EXPECT_EQ(record.Language, LangToChoose::French);
}

// Every way a file can be unreadable takes the same path: logged with the reason, set aside
// whole as "<file>.corrupt", and the defaults apply; the file comes back at the next save. A
// record over the serialiser's caps counts as damaged even when its five fields are there.
struct DamagedCase {
  const char* name;
  std::string (*bytes)();
  const char* reason;  // part of the serialiser's message
};

std::string Serialised(const gz::BinaryWriter& w) { return {w.Bytes().begin(), w.Bytes().end()}; }

const DamagedCase kDamaged[] = {
    {"RecordWithoutAField",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       w.WriteRecord(gz::Record().SetInt("SaveVersion", 1).SetBool("FxOn", false));
       return Serialised(w);
     },
     "MusicOn"},
    {"FieldOfTheWrongType",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       gz::Record r = SettingsRecord{.FxOn = false}.ToRecord();
       r.SetString("Language", "French");
       w.WriteRecord(r);
       return Serialised(w);
     },
     "Language"},
    {"EndsBeforeItsRecord",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       return Serialised(w);
     },
     "ends"},
    {"CutInTheMiddle",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       w.WriteRecord(SettingsRecord{.FxOn = false}.ToRecord());
       std::string s = Serialised(w);
       return s.substr(0, s.size() / 2);
     },
     "truncated"},
    {"NoReadableVersion", [] { return std::string("not a settings file at all"); }, "header"},
    {"TooManyFields",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       gz::Record r = SettingsRecord{.FxOn = false}.ToRecord();
       for (int i = 0; i < 5000; ++i) r.SetInt("extra" + std::to_string(i), i);
       w.WriteRecord(r);
       return Serialised(w);
     },
     "fields, more than the 1024"},
    {"StringTooLong",
     [] {
       gz::BinaryWriter w;
       w.WriteInt(1);
       w.WriteRecord(SettingsRecord{.FxOn = false}.ToRecord().SetString("note",
                                                                       std::string(70000, 'x')));
       return Serialised(w);
     },
     "more than the 65536"},
    {"NestedTooDeep",
     [] {
       gz::Record inner = gz::Record().SetInt("leaf", 1);
       for (int i = 0; i < 40; ++i) inner = gz::Record().SetRecord("inner", std::move(inner));
       gz::BinaryWriter w;
       w.WriteInt(1);
       w.WriteRecord(SettingsRecord{.FxOn = false}.ToRecord().SetRecord("deep", inner));
       return Serialised(w);
     },
     "nest deeper than"},
    {"Empty", [] { return std::string(); }, "empty"},
};

class DamagedFile : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsLoggedSetAsideAndReplacedByTheDefaults) {
  fakes.system_info.language = gz::SystemLanguage::German;
  fs::create_directories(data.path() + "/Saves");
  const std::string bytes = GetParam().bytes();
  std::ofstream(data.settings(), std::ios::binary) << bytes;
  Start();
  const std::string log = h.log().Text();
  const size_t at = log.find("Failed to deserialize. Reason: ");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().reason, at), std::string::npos) << log;
  EXPECT_NE(log.find("moved to " + data.settings() + ".corrupt", at), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(data.settings()));
  EXPECT_EQ(Bytes(data.settings() + ".corrupt"), bytes) << "nothing of the file is lost";
  ExpectDefaults(LangToChoose::German);
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error)) << log;

  SaveLoad::instance->SaveData();
  EXPECT_EQ(ReadSettings(data.settings()).first, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- The earlier release's file -----------------------------------------------------------------

TEST_F(SettingsTest, TheEarlierReleasesFileIsMigratedAndDeleted) {
  fakes.system_info.language = gz::SystemLanguage::German;
  gz::BinaryWriter legacy;
  legacy.WriteRecord(LegacySettingsRecord{
      .SaveVersion = 0, .FxOn = false, .MusicOn = true, .Language = LangToChoose::French}
                         .ToRecord());
  WriteFile(data.legacy(), legacy);
  Start();
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_TRUE(DataManager::MusicOn);
  EXPECT_EQ(DataManager::Language, LangToChoose::French);
  EXPECT_FALSE(DataManager::appAlreadyRated);
  EXPECT_TRUE(h.log().Contains("Open Local Save files"));
  EXPECT_FALSE(fs::exists(data.legacy()));
  const auto [version, record] = ReadSettings(data.settings());
  EXPECT_EQ(version, 1);
  EXPECT_FALSE(record.FxOn);
  EXPECT_EQ(record.Language, LangToChoose::French);
}

TEST_F(SettingsTest, ADamagedEarlierFileIsDroppedAndTheNewerFileStillCounts) {
  fs::create_directories(data.path() + "/Saves");
  std::ofstream(data.legacy(), std::ios::binary) << "garbage";
  WriteSettings(
      data.settings(), 1,
      {.SaveVersion = 1, .FxOn = true, .MusicOn = false, .Language = LangToChoose::German});
  Start();
  EXPECT_TRUE(h.log().Contains("Failed to deserialize. Reason: "));
  EXPECT_FALSE(fs::exists(data.legacy()));
  EXPECT_FALSE(DataManager::MusicOn);
  EXPECT_EQ(DataManager::Language, LangToChoose::German);
}

// ---- One store ----------------------------------------------------------------------------------

TEST_F(SettingsTest, ASecondStoreRemovesItselfWithoutReloadingButRebuildsTheTexts) {
  const std::function<void(gz::SceneRegistry&)> scenes = [](gz::SceneRegistry& r) {
    r.Register("Holder", [](gz::Scene& s) { CreatePersistentObjects(s.world()); });
  };
  ASSERT_TRUE(h.Open(scenes, "Holder"));
  h.Step();
  SaveLoad* first = SaveLoad::instance.Get();
  SoundManager* first_sound = SoundManager::instance.Get();
  ASSERT_NE(first, nullptr);
  DataManager::FxOn = false;  // a change the user made since: a reload would undo it
  Lang::lang.clear();

  // Entering the scene again (in a frame), and making the object again outside one.
  h.world().LoadScene("Holder");
  h.Step();
  EXPECT_FALSE(Lang::lang.empty());
  CreatePersistentObjects(h.world());
  h.Step(2);

  EXPECT_EQ(SaveLoad::instance.Get(), first);
  EXPECT_EQ(SoundManager::instance.Get(), first_sound);
  EXPECT_EQ(h.world().FindObjectsOfType<SaveLoad>(true).size(), 1u);
  EXPECT_EQ(h.world().FindObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(h.log().Count("initgame"), 1);
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_EQ(first->gameObject().scene(), &h.world().persistentScene());
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error)) << h.log().Text();
}

// ---- The input blocker --------------------------------------------------------------------------

// While a share picture is prepared the blocker swallows every touch, even made transparent, and
// the scene's own buttons work again once it is switched off.
TEST_F(SettingsTest, TheInputBlockerSwallowsTouchesOnlyWhileItIsOn) {
  int clicks = 0;
  h.Build([&](gz::Scene& s) {
    gz::GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<gz::RectTransform>();
    canvas.AddComponent<gz::Canvas>();
    gz::GameObject& g = s.CreateObject("Share", &canvas);
    auto& rt = g.AddComponent<gz::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    g.AddComponent<gz::UiImage>();
    g.AddComponent<gz::Button>().onClick.AddListener([&] { ++clicks; });
  });
  Start();
  SaveLoad& store = *SaveLoad::instance;
  h.Tap({360, 640});
  h.Step();
  ASSERT_EQ(clicks, 1);

  store.StopInput->gameObject().SetActive(true);
  store.StopInputCanvasGroup->alpha = 0.0f;
  h.Tap({360, 640});
  h.Step();
  EXPECT_EQ(clicks, 1);

  store.StopInput->gameObject().SetActive(false);
  h.Tap({360, 640});
  h.Step();
  EXPECT_EQ(clicks, 2);
}

// A scene may keep the store asleep as a template and wake a copy: the copy's label is its own.
TEST_F(SettingsTest, AWokenCopyOfASleepingStoreShowsItsOwnLabel) {
  gz::GameObject& holder = h.world().CreateObject("Template");
  holder.SetActive(false);
  auto& store = holder.AddComponent<SaveLoad>();
  store.StopInputText = &h.world().CreateObject("Label", &holder).AddComponent<gz::Text>();
  gz::GameObject& copy = h.world().Instantiate(holder);
  copy.SetActive(true);
  h.world().Destroy(holder);
  h.Step();
  ASSERT_EQ(&SaveLoad::instance->gameObject(), &copy);
  EXPECT_EQ(SaveLoad::instance->StopInputText->text, "Please wait...");
  EXPECT_EQ(&SaveLoad::instance->StopInputText->gameObject().transform().root()->gameObject(),
            &copy);
}

// ---- Saving -------------------------------------------------------------------------------------

// A disk that fills up half-way through the save: the previous settings must still be there.
TEST_F(SettingsTest, ASaveThatCannotFinishKeepsThePreviousFile) {
  WriteSettings(data.settings(), 1, {.SaveVersion = 1, .FxOn = false, .MusicOn = false});
  Start();
  const std::string before = Bytes(data.settings());
  DataManager::FxOn = true;

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  tiny.rlim_cur = 8;  // writes beyond 8 bytes fail as on a full disk
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  SaveLoad::instance->SaveData();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_TRUE(h.log().Contains("The previous settings file is kept")) << h.log().Text();
  EXPECT_EQ(Bytes(data.settings()), before);
  EXPECT_FALSE(ReadSettings(data.settings()).second.FxOn);
  for (const auto& entry : fs::directory_iterator(data.path() + "/Saves"))
    EXPECT_EQ(entry.path().filename(), "BramkoGrimzelSave.binary") << "left behind";
}

// A first save that cannot be written says so without claiming a previous file, and a save
// that keeps failing for the same reason (every close of the options panel) logs it once,
// then once more when saving works again.
TEST_F(SettingsTest, AFailingSaveSaysWhatHappenedOncePerCause) {
  // A file where the saves folder should be: no settings file can be made below it.
  std::ofstream(data.path() + "/Saves") << "in the way";
  Start();
  EXPECT_TRUE(h.log().Contains("There is no settings file yet")) << h.log().Text();
  EXPECT_TRUE(h.log().Contains("is a file, not a folder")) << h.log().Text();
  EXPECT_FALSE(h.log().Contains("previous")) << h.log().Text();
  EXPECT_FALSE(h.log().Contains("Failed to serialize")) << "the record itself was fine";
  for (int i = 0; i < 3; ++i) SaveLoad::instance->SaveData();
  EXPECT_EQ(h.log().Count("The settings were not saved"), 1) << h.log().Text();

  fs::remove(data.path() + "/Saves");
  SaveLoad::instance->SaveData();
  EXPECT_TRUE(h.log().Contains("The settings are saved to " + data.settings() + " again"));
  EXPECT_EQ(ReadSettings(data.settings()).first, 1);
}

// Temporary files of saves that a kill cut short are swept when the settings load; the
// settings themselves and unrelated files stay.
TEST_F(SettingsTest, TemporaryFilesOfAnInterruptedSaveAreSweptAtStart) {
  WriteSettings(data.settings(), 1, {.SaveVersion = 1, .FxOn = false, .MusicOn = true});
  for (const char* leftover : {"BramkoGrimzelSave.binary.tmpAb12Cd", "BramkoGrimzelSave.binary.tmpZZZZZZ"})
    std::ofstream(data.path() + "/Saves/" + leftover) << "half a save";
  std::ofstream(data.path() + "/Saves/notes.txt") << "not ours";
  Start();
  EXPECT_FALSE(DataManager::FxOn);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(data.path() + "/Saves"))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"BramkoGrimzelSave.binary", "notes.txt"}));
}

}  // namespace
}  // namespace grimzel::test
