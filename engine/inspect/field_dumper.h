#pragma once
// Writes a component's declared fields (GZ_FIELDS) into its JSON object, each under its own
// name: references as the target's path (null when unset or gone), lists as arrays.

#include "engine/inspect/json_writer.h"

namespace gz {

class Component;

void DumpDeclaredFields(const Component& component, JsonWriter& j);

}  // namespace gz
