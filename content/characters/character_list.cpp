/*
 * Gathers the six characters into one fixed table and finds one by scanning that table for an
 * exact id.
 */
#include "content/characters/character_list.h"

#include <array>

#include "content/characters/bramko.h"
#include "content/characters/gorvent.h"
#include "content/characters/jorun.h"
#include "content/characters/mivi.h"
#include "content/characters/pellis.h"
#include "content/characters/ulmara.h"

namespace grimzel {

std::span<const CharacterDef* const> AllCharacters() {
  // Static, so the span handed out still points at live storage after the function returns.
  static const std::array<const CharacterDef*, 6> all{&Bramko(), &Mivi(),  &Gorvent(),
                                                      &Pellis(), &Jorun(), &Ulmara()};
  return all;
}

const CharacterDef* FindCharacter(std::string_view id) {
  for (const CharacterDef* c : AllCharacters())
    if (c->id == id) return c;
  return nullptr;
}

}  // namespace grimzel
