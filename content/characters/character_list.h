#pragma once
// Every character, in the order the selection shows them: bramko first. Each one's `name` is its
// workshop scene's name and `id` the lower-case id the selection passes.
//
//   for (const CharacterDef* c : AllCharacters()) registry.Register(c->name, ...);

#include <span>
#include <string_view>

#include "content/characters/character_def.h"

namespace grimzel {

std::span<const CharacterDef* const> AllCharacters();

// The character with this exact id, or nullptr.
const CharacterDef* FindCharacter(std::string_view id);

}  // namespace grimzel
