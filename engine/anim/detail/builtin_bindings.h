#pragma once
// The bindings the animation module brings itself; the registry adds them when first used, so
// they cannot be lost the way self-registering objects in a static library can.

#include <vector>

#include "engine/anim/property_binding.h"

namespace gz::detail {

// "Transform": localPosition, localEulerAngles, localRotation, localScale; "GameObject": active.
std::vector<PropertyBindingDef> TransformBindings();
// Blend-shape weights and material colours of mesh renderers.
std::vector<PropertyBindingDef> MediaBindings();

}  // namespace gz::detail
