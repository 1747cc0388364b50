#pragma once
// Bramko's workshop scene as the game opens it (character_fixture.h), for the checks that need
// one character only.

#include "content/characters/bramko.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {

class BramkoSceneTest : public CharacterScene {
 protected:
  BramkoSceneTest() : CharacterScene(Bramko()) {}
};

}  // namespace grimzel::test
