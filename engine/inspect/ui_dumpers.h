#pragma once
// The dump's view of the UI: where an element is drawn on the screen (through its canvas's camera,
// not the main camera, which never looks at a canvas), and the values of rect transforms,
// graphics and controls that end-to-end checks read.

#include <optional>

#include "engine/inspect/json_writer.h"
#include "engine/math/vec.h"

namespace gz {

class Component;
class GameObject;

namespace detail {

// The screen point (pixels from the bottom-left; z the depth, 0 for a pixel canvas) of the centre
// of the element's rectangle as its canvas draws it; nothing for an object outside any canvas.
std::optional<Vec3> UiScreenPoint(const GameObject& object);

// Writes a UI component's values; false for a component that is not part of the UI.
bool DumpUiComponent(const Component& c, JsonWriter& j);

}  // namespace detail
}  // namespace gz
