#pragma once
// ConstraintHandler: the visible drag proxy of a shape controller. At every fixed step the
// controller it names follows it: controller = the controller's position when the drag began +
// the handle's own offset from its rest point. Off the drag the handle snaps back to its rest
// point and the controller stays where it was left (its late update springs it back if needed).
//
//   state     | when                                     | each fixed step
//   ----------+------------------------------------------+-----------------------------------
//   Resting   | this handle is not being dragged         | handle to local zero, StartPos =
//             |                                          | the controller's local position
//   Following | one finger down, dragging this handle    | StartPos frozen
//   both      | (manipulation on)                        | controller = StartPos + handle, z 0
//
// Only the handle that is being dragged follows. An idle handle that froze its StartPos at
// every one-finger touch would pin its controller over the mouth gestures, whose writes come
// earlier in the frame than the fixed steps.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace grimzel {

class GameManagerScript;

class ConstraintHandler : public gz::Behaviour {
  GZ_COMPONENT(ConstraintHandler)
  ConstraintHandler() = default;
  ConstraintHandler(const ConstraintHandler&) = default;

  gz::Ref<gz::GameObject> Controller;  // the controller this handle moves
  GZ_FIELDS(Controller)

  void Start() override;
  void FixedUpdate() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  bool IsBeingDragged(const GameManagerScript& manager) const;

  gz::Vec3 StartPos;  // the controller's local position when the current drag began
};

}  // namespace grimzel
