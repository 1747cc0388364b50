#pragma once
// PhysicalColliderToButton: a 3D object that acts as a UI button. The event system sends a click
// on the object's collider here (seen by the main camera, when no UI is in the way), and the
// button's listeners run, whether or not the button is interactable right now: the object is
// the control, the button only holds what it does.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace gz {
class Button;
}

namespace grimzel {

class PhysicalColliderToButton : public gz::Behaviour, public gz::IPointerClickHandler {
  GZ_COMPONENT(PhysicalColliderToButton)
  PhysicalColliderToButton() = default;
  PhysicalColliderToButton(const PhysicalColliderToButton&) = default;

  gz::Ref<gz::Button> ButtonToInvoke;
  GZ_FIELDS(ButtonToInvoke)

  void OnPointerClick(gz::PointerEventData& e) override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
