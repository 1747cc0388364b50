#include "content/characters/character_list.h"

#include <array>

#include "content/characters/bramko.h"

namespace grimzel {

std::span<const CharacterDef* const> AllCharacters() {
  static const std::array<const CharacterDef*, 1> all{&Bramko()};
  return all;
}

const CharacterDef* FindCharacter(std::string_view id) {
  for (const CharacterDef* c : AllCharacters())
    if (c->id == id) return c;
  return nullptr;
}

}  // namespace grimzel
