#pragma once
// Jorun: a sleepy, soft-hearted giant of a boy with a pear-shaped head, pale freckled skin, grey
// eyes, a big round nose, floppy ears and a blond top-knot, in a leaf-green jumper.

#include "content/characters/character_def.h"

namespace grimzel {

const CharacterDef& Jorun();

}  // namespace grimzel
