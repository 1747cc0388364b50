/*
 * Passes a pointer click straight to the onClick listeners of ButtonToInvoke, which must be set by
 * then.
 */
#include "game/workshop/physical_collider_to_button.h"

#include "engine/core/ref_remap.h"
#include "engine/ui/button.h"

namespace grimzel {

void PhysicalColliderToButton::OnPointerClick(gz::PointerEventData& /*e*/) { ButtonToInvoke->onClick.Invoke(); }

void PhysicalColliderToButton::RemapRefs(const gz::RefRemap& remap) { remap(ButtonToInvoke); }

}  // namespace grimzel
