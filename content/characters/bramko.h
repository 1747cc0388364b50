#pragma once
// Bramko, the first character: a round, rosy little fellow with big blue eyes, a ball of a nose,
// leaf-shaped ears and an orange tuft of hair, in a sky-blue shirt.

#include "content/characters/character_def.h"

namespace grimzel {

inline constexpr const char* kBramkoName = "bramko";

const CharacterDef& Bramko();

}  // namespace grimzel
