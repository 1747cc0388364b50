#pragma once
// A small scene that shows the renderer's kinds of drawing before the game's own scenes exist:
// a toon-lit head-like sphere, a tinted transparent bubble, and a camera looking at them.

namespace gz {
class Scene;
}

namespace grimzel {

void BuildDemoScene(gz::Scene& scene);

}  // namespace grimzel
