#pragma once
// The single instances (settings store, sound facade) remove a second copy of their object the
// moment it wakes. The copy is switched off at once, so none of its other components wake or
// start, and it is freed at the end of the frame.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace grimzel::detail {

inline void DestroyDuplicateObject(gz::Component& duplicate) {
  gz::GameObject& object = duplicate.gameObject();
  gz::World& world = duplicate.world();
  object.SetActive(false);
  // Outside a frame the engine would free the object on the spot, while the engine is still
  // inside this component's Awake; a tiny delay queues it for the end of the next frame.
  if (world.inFrame())
    world.Destroy(object);
  else
    world.Destroy(object, 1e-4f);
}

}  // namespace grimzel::detail
