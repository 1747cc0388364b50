#pragma once
// Gorvent: a tall, gentle fellow with a long egg of a head, soft green skin, small amber eyes,
// a long pointy nose, pointy ears and a crown of blue spikes, in an orange jumper.

#include "content/characters/character_def.h"

namespace grimzel {

const CharacterDef& Gorvent();

}  // namespace grimzel
