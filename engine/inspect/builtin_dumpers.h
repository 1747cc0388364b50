#pragma once
// The dump's contributions for the engine's own components (animators, renderers' materials, UI)
// and sections (the preference store). Added once, before the first dump.

namespace gz::detail {

void AddBuiltInDumpers();

}  // namespace gz::detail
