#pragma once
// SaveLoad: the settings store. One instance lives for the whole app, on the persistent object
// (which also carries the input blocker). When the first instance is made it reads the settings
// file into DataManager, migrating the earlier release's file if there is one; SaveData() writes
// the file back. Every instance builds the text table (Lang::Init()).
//
//   <data folder>/Saves/BramkoGrimzelSave.binary   int version 1, then a SettingsRecord
//   <data folder>/Saves/CSsave.binary              the earlier release's LegacySettingsRecord
//
// A file that cannot be read is logged, moved aside to "<file>.corrupt" and replaced by the
// defaults; it never stops the game. Saving replaces the file atomically, so a crash or a full
// disk keeps the previous one, and loading sweeps the temporary files a killed save left.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/services/failure_notice.h"

namespace gz {
class CanvasGroup;
class Text;
class UiImage;
}  // namespace gz

namespace grimzel {

class SaveLoad : public gz::Behaviour {
  GZ_COMPONENT(SaveLoad)
  // Wakes before everything else, so that every other component finds the settings loaded.
  static constexpr int kExecutionOrder = -1000;

  SaveLoad() = default;
  SaveLoad(const SaveLoad&) = default;

  // The single live instance.
  static gz::Ref<SaveLoad> instance;

  // ---- Files ------------------------------------------------------------------------------------
  std::string oldPathData;     // the data folder + "/Saves/CSsave.binary"
  std::string pathData;        // the data folder + "/Saves/BramkoGrimzelSave.binary"
  int32_t currentVersion = 0;  // format version written and expected: 1 once awake

  // ---- The input blocker (scene values) ---------------------------------------------------------
  // A full-screen image that swallows every touch while its object is active (share capture).
  gz::Ref<gz::UiImage> StopInput;
  gz::Ref<gz::CanvasGroup> StopInputCanvasGroup;  // its alpha is the blocker's opacity
  gz::Ref<gz::Text> StopInputText;                // "Please wait..." in the current language
  GZ_FIELDS(oldPathData, pathData, currentVersion, StopInput, StopInputCanvasGroup, StopInputText)

  // ---- Settings ---------------------------------------------------------------------------------
  // Writes the settings file from DataManager.
  void SaveData();
  // Reads the settings into DataManager: migration, the settings file, or a first start.
  void LoadData();
  // The default settings: effects and music on, the system's language.
  void InitData();

  void Awake() override;
  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  // False (and logged) when the file could not be replaced; the previous file is then intact.
  bool WriteSettings();
  // True when the earlier release's file was read (and migrated).
  bool MigrateLegacyFile();
  void LoadSettingsFile();

  gz::FailureNotice saveNotice_;  // a save failing the same way each time logs once
};

}  // namespace grimzel
