#pragma once
// HairSystemScript: the hair workshop's shampoo bubbles. Leaving the workshop pops them all.
//
// FIXME: making bubbles from the pool, colouring the hair and hitting bubbles come with the hair
// colours and bubbles; this keeps the live bubbles and pops them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace grimzel {

class HairSystemScript : public gz::Behaviour {
  GZ_COMPONENT(HairSystemScript)
  HairSystemScript() = default;
  HairSystemScript(const HairSystemScript&) = default;

  std::vector<gz::Ref<gz::GameObject>> bubbles;  // the bubbles on the head now
  GZ_FIELDS(bubbles)

  void DestroyBubbles();
};

}  // namespace grimzel
