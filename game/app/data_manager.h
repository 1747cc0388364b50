#pragma once
// DataManager: the global state every scene shares. The sound switches, the language and the
// version value are loaded from the settings file by SaveLoad when the persistent object is
// created, and written back by SaveLoad::SaveData(); the rate-prompt counters start afresh at
// every launch.

#include <cstdint>

#include "game/app/lang_to_choose.h"

namespace grimzel {

class DataManager {
 public:
  DataManager() = delete;

  // ---- Rate prompt (not persisted) --------------------------------------------------------------
  // Workshop changes after which the rate prompt opens; raised by 5 at each decline.
  static inline int32_t nbSwipesNeededToVote = 10;
  // Workshop changes counted since start or since the prompt was last declined or put off.
  static inline int32_t swipeCounter = 0;

  // ---- Settings (persisted) ---------------------------------------------------------------------
  static inline int32_t SaveVersion = 0;  // version value carried in the settings record
  static inline bool FxOn = false;        // sound effects are on
  static inline bool MusicOn = false;     // music is on
  static inline LangToChoose Language = LangToChoose::English;
  static inline bool appAlreadyRated = false;  // the rate prompt no longer counts

  // Puts every field back to its value at process start (what a fresh launch sees; tests).
  static void RestoreLaunchValues();
};

}  // namespace grimzel
