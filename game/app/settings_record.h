#pragma once
// The records of the settings files, and their mapping onto the settings serialiser's records.
//
//   "/Saves/BramkoGrimzelSave.binary"   int format version (1), then a SettingsRecord
//   "/Saves/CSsave.binary"              a LegacySettingsRecord alone (the earlier release)
//
// Reading throws gz::SerializationError when a field is missing or holds another type.

#include <cstdint>

#include "engine/services/binary_serializer.h"
#include "game/app/lang_to_choose.h"

namespace grimzel {

struct SettingsRecord {
  int32_t SaveVersion = 0;
  bool FxOn = false;
  bool MusicOn = false;
  LangToChoose Language = LangToChoose::English;
  bool appAlreadyRated = false;

  // The current DataManager values; and the reverse.
  static SettingsRecord FromDataManager();
  void CopyToDataManager() const;

  gz::Record ToRecord() const;
  static SettingsRecord FromRecord(const gz::Record& record);
};

// What the earlier release stored: no version value in front of it and no rating flag.
struct LegacySettingsRecord {
  int32_t SaveVersion = 0;
  bool FxOn = false;
  bool MusicOn = false;
  LangToChoose Language = LangToChoose::English;

  void CopyToDataManager() const;

  gz::Record ToRecord() const;
  static LegacySettingsRecord FromRecord(const gz::Record& record);
};

}  // namespace grimzel
