#pragma once
// Lang: the table of every text the game puts on screen, each in English, Spanish, French and
// German, and the lookup in the current language (DataManager::Language).
//
//   Lang::Init();                         // done by SaveLoad when the persistent object is made
//   DataManager::Language = LangToChoose::French;
//   Lang::Get("GS004");                   // "Chargement..."

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/lang_to_choose.h"

namespace grimzel {

// One entry of the table.
struct Language {
  std::string ID;  // the key, compared exactly
  std::string en;
  std::string fr;
  std::string es;
  std::string ge;
  std::string ar;  // always empty: no language index selects it
};

class Lang {
 public:
  Lang() = delete;

  // ---- The table --------------------------------------------------------------------------------
  static inline std::vector<Language> lang;
  // Index of the entry the last lookup found; 0 before any.
  static inline int32_t count = 0;

  // Builds the table anew, entries in their fixed order.
  static void Init();

  // ---- Lookup -----------------------------------------------------------------------------------
  // The text of `key` in DataManager::Language: Spanish, French or German for 1, 2, 3; English
  // for any other value. A key that is not in the table is logged and comes back as itself.
  static std::string Get(std::string_view key);
  // The text of one entry in a language, by the same rule.
  static const std::string& TextIn(const Language& entry, LangToChoose language);
};

}  // namespace grimzel
