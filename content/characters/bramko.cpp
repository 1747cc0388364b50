#include "content/characters/bramko.h"

namespace grimzel {

const CharacterDef& Bramko() {
  static const CharacterDef bramko = [] {
    CharacterDef c;
    c.name = kBramkoName;
    c.id = "bramko";
    c.number = 0;
    // Every other value is the description's default: the defaults were drawn for Bramko.
    c.voice = {.pitch = 1.1f, .brightness = 0.4f};
    return c;
  }();
  return bramko;
}

}  // namespace grimzel
