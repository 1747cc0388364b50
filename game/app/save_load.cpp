#include "game/app/save_load.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/services/binary_serializer.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"
#include "engine/services/services.h"
#include "engine/services/system_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/data_manager.h"
#include "game/app/detail/single_instance.h"
#include "game/app/lang.h"
#include "game/app/settings_record.h"

namespace grimzel {

gz::Ref<SaveLoad> SaveLoad::instance;

namespace {
constexpr const char* kSavesFolder = "/Saves";
constexpr const char* kSettingsFile = "/Saves/BramkoGrimzelSave.binary";
constexpr const char* kLegacyFile = "/Saves/CSsave.binary";
constexpr const char* kAsideSuffix = ".corrupt";

// A file the serialiser rejects is never read again, but it may be the player's only copy of
// their settings: it goes aside, as the preference store does with a damaged store.
std::string SetAside(const std::string& path) {
  std::string why;
  if (gz::Files::MoveAside(path, kAsideSuffix, why))
    return " The file was moved to " + path + kAsideSuffix + ".";
  gz::Files::Delete(path);
  return " Moving it aside failed (" + why + "), so it was deleted.";
}
}  // namespace

// ---- Life ---------------------------------------------------------------------------------------

void SaveLoad::Awake() {
  currentVersion = 1;
  const std::string data = gz::DataFolder();
  oldPathData = data + kLegacyFile;
  pathData = data + kSettingsFile;

  // Every instance builds the table, a duplicate too; the content is always the same.
  Lang::Init();

  if (!instance) {
    instance = this;
    LoadData();
  } else if (instance.Get() != this) {
    // The scene holding the persistent object was entered again: the first one stays.
    detail::DestroyDuplicateObject(*this);
    return;
  }
  world().DontDestroyOnLoad(gameObject());
}

void SaveLoad::Start() { StopInputText->text = Lang::Get("GS003"); }

void SaveLoad::RemapRefs(const gz::RefRemap& remap) {
  remap(StopInput);
  remap(StopInputCanvasGroup);
  remap(StopInputText);
}

// ---- Defaults -----------------------------------------------------------------------------------

void SaveLoad::InitData() {
  DataManager::SaveVersion = currentVersion;
  DataManager::FxOn = true;
  DataManager::MusicOn = true;
  DataManager::appAlreadyRated = false;
  switch (gz::Services::Get().system_info->Language()) {
    case gz::SystemLanguage::French:
      DataManager::Language = LangToChoose::French;
      break;
    case gz::SystemLanguage::German:
      DataManager::Language = LangToChoose::German;
      break;
    case gz::SystemLanguage::Spanish:
      DataManager::Language = LangToChoose::Spanish;
      break;
    default:
      DataManager::Language = LangToChoose::English;
      break;
  }
}

// ---- Loading ------------------------------------------------------------------------------------

void SaveLoad::LoadData() {
  // Saves cut short by a crash or a kill leave their temporary files; nothing reads them.
  gz::Files::RemoveStaleTemporaries(pathData);
  if (gz::Files::Exists(oldPathData) && MigrateLegacyFile()) return;
  if (gz::Files::Exists(pathData)) {
    LoadSettingsFile();
    return;
  }
  gz::Log::Info("initgame");
  InitData();
  SaveData();
}

bool SaveLoad::MigrateLegacyFile() {
  InitData();
  try {
    gz::BinaryReader reader = gz::BinaryReader::FromFile(oldPathData);
    LegacySettingsRecord::FromRecord(reader.ReadRecord()).CopyToDataManager();
  } catch (const std::exception& e) {
    // Nothing can be migrated from a damaged file; whatever the newer file holds (or a first
    // start) decides instead.
    gz::Log::Warning(std::string("Failed to deserialize. Reason: ") + e.what() + "." +
                     SetAside(oldPathData));
    return false;
  }
  // The earlier settings are dropped only once they are safely in the new file; if that
  // write fails, the next start migrates again.
  if (!WriteSettings()) return true;
  gz::Files::Delete(oldPathData);
  gz::Log::Info("Open Local Save files");
  return true;
}

void SaveLoad::LoadSettingsFile() {
  gz::Log::Info("Open new file");
  try {
    gz::BinaryReader reader = gz::BinaryReader::FromFile(pathData);
    const int32_t version = reader.ReadInt();
    if (version != currentVersion) InitData();
    // A file from another release stays as it is until the next save replaces it.
    if (version != 1) return;
    SettingsRecord::FromRecord(reader.ReadRecord()).CopyToDataManager();
  } catch (const std::exception& e) {
    // Also a file that cannot be opened, ends early or has no readable version.
    gz::Log::Warning(std::string("Failed to deserialize. Reason: ") + e.what() + "." +
                     SetAside(pathData) + " The default settings apply.");
    InitData();
  }
}

// ---- Saving -------------------------------------------------------------------------------------

void SaveLoad::SaveData() { WriteSettings(); }

bool SaveLoad::WriteSettings() {
  gz::Log::Info("SaveData");
  std::error_code ignored;
  // Quietly: when the folder cannot be made, the write below says why, once.
  std::filesystem::create_directories(gz::DataFolder() + kSavesFolder, ignored);
  gz::BinaryWriter writer;
  writer.WriteInt(currentVersion);
  if (currentVersion == 1) {
    try {
      writer.WriteRecord(SettingsRecord::FromDataManager().ToRecord());
    } catch (const std::exception& e) {
      // A version value alone would read back as a damaged file and lose every setting, so
      // the previous file is kept instead.
      gz::Log::Warning(std::string("Failed to serialize. Reason ") + e.what());
      return false;
    }
  }
  // Written to a temporary file, synced and renamed over the old one: a crash or a full disk
  // half-way leaves the previous settings readable.
  std::string why;
  if (!gz::WriteBinaryFile(pathData, writer, &why)) {
    const bool kept = gz::Files::Exists(pathData);
    saveNotice_.Failed(why + (kept ? "" : " (no file)"),
                       "The settings were not saved to " + pathData + ": " + why + "." +
                           (kept ? " The previous settings file is kept."
                                 : " There is no settings file yet; the settings last until the "
                                   "game closes, and the next save tries again."),
                       gz::LogLevel::Warning);
    return false;
  }
  saveNotice_.Recovered("The settings are saved to " + pathData + " again.");
  return true;
}

}  // namespace grimzel
