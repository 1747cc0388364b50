#include "game/paint/hair_system_script.h"

#include "engine/core/world.h"

namespace grimzel {

void HairSystemScript::DestroyBubbles() {
  for (const gz::Ref<gz::GameObject>& bubble : bubbles)
    if (bubble) world().Destroy(*bubble);
  bubbles.clear();
}

}  // namespace grimzel
