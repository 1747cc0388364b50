#pragma once
// A small scene that shows the renderer's kinds of drawing before the game's own scenes exist:
// a toon-lit head-like sphere with a painted smile, tinted transparent bubbles with an additive
// glint, a backdrop, and through a UI camera a rounded button with an emoji icon and a label with
// accents. Dragging a finger (or the mouse) over the head paints on it; sparkles follow the
// finger, whose object ("Finger") stands under touch 0.

namespace gz {
class Scene;
}

namespace grimzel {

void BuildDemoScene(gz::Scene& scene);

}  // namespace grimzel
