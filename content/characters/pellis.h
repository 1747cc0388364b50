#pragma once
// Pellis: a broad, cheerful boy with a wide round head, warm brown skin, big brown eyes, a wide
// soft nose, small round ears and a mop of black curls, in a sunny yellow shirt.

#include "content/characters/character_def.h"

namespace grimzel {

const CharacterDef& Pellis();

}  // namespace grimzel
