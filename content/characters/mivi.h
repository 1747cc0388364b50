#pragma once
// Mivi: a small, quick girl with a wide round face, big green eyes, a tiny button nose, round
// ears and chestnut pigtails tied with yellow bobbles, in a coral-pink top.

#include "content/characters/character_def.h"

namespace grimzel {

const CharacterDef& Mivi();

}  // namespace grimzel
