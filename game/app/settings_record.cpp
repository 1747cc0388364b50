/*
 * Carries the settings between DataManager's globals and the serialiser's named-field records.
 * Saving snapshots the globals and turns the snapshot into a record; loading parses a record and
 * then copies it into the globals.
 */
#include "game/app/settings_record.h"

#include "game/app/data_manager.h"

namespace grimzel {

SettingsRecord SettingsRecord::FromDataManager() {
  // SaveVersion is whatever DataManager holds, which after a migration is the older file's number;
  // LoadSettingsFile checks the separate integer written ahead of the record.
  return {.SaveVersion = DataManager::SaveVersion,
          .FxOn = DataManager::FxOn,
          .MusicOn = DataManager::MusicOn,
          .Language = DataManager::Language,
          .appAlreadyRated = DataManager::appAlreadyRated};
}

void SettingsRecord::CopyToDataManager() const {
  DataManager::SaveVersion = SaveVersion;
  DataManager::FxOn = FxOn;
  DataManager::MusicOn = MusicOn;
  DataManager::Language = Language;
  DataManager::appAlreadyRated = appAlreadyRated;
}

gz::Record SettingsRecord::ToRecord() const {
  gz::Record r;
  // These keys must match FromRecord's exactly: a missing field throws on reading, and SaveLoad
  // then sets the file aside.
  r.SetInt("SaveVersion", SaveVersion)
      .SetBool("FxOn", FxOn)
      .SetBool("MusicOn", MusicOn)
      .SetInt("Language", static_cast<int32_t>(Language))
      .SetBool("appAlreadyRated", appAlreadyRated);
  return r;
}

// Every field is read before any is used, so a record rejected half-way changes nothing.
SettingsRecord SettingsRecord::FromRecord(const gz::Record& record) {
  // Language is cast without a range check: a stored 7 stays 7 in DataManager, and LanguageToInt
  // maps it to 0.
  return {.SaveVersion = record.GetInt("SaveVersion"),
          .FxOn = record.GetBool("FxOn"),
          .MusicOn = record.GetBool("MusicOn"),
          .Language = static_cast<LangToChoose>(record.GetInt("Language")),
          .appAlreadyRated = record.GetBool("appAlreadyRated")};
}

// Leaves appAlreadyRated alone, so MigrateLegacyFile calls InitData first to make it false.
void LegacySettingsRecord::CopyToDataManager() const {
  DataManager::SaveVersion = SaveVersion;
  DataManager::FxOn = FxOn;
  DataManager::MusicOn = MusicOn;
  DataManager::Language = Language;
}

gz::Record LegacySettingsRecord::ToRecord() const {
  gz::Record r;
  r.SetInt("SaveVersion", SaveVersion)
      .SetBool("FxOn", FxOn)
      .SetBool("MusicOn", MusicOn)
      .SetInt("Language", static_cast<int32_t>(Language));
  return r;
}

LegacySettingsRecord LegacySettingsRecord::FromRecord(const gz::Record& record) {
  return {.SaveVersion = record.GetInt("SaveVersion"),
          .FxOn = record.GetBool("FxOn"),
          .MusicOn = record.GetBool("MusicOn"),
          .Language = static_cast<LangToChoose>(record.GetInt("Language"))};
}

}  // namespace grimzel
