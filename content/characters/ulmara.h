#pragma once
// Ulmara: a calm, dreamy girl with a neat oval face, golden-brown skin, big violet eyes, a small
// round nose, leaf ears peeking out of a dark plum bob with a fringe, in a teal dress.

#include "content/characters/character_def.h"

namespace grimzel {

const CharacterDef& Ulmara();

}  // namespace grimzel
