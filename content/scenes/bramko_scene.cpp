/*
 * Builds one character's scene by passing its description to the shared workshop builder.
 */
#include "content/scenes/bramko_scene.h"

#include "content/characters/bramko.h"
#include "content/scenes/workshop_scene.h"

namespace grimzel {

void BuildBramkoScene(gz::Scene& scene) { BuildWorkshopScene(scene, Bramko()); }

}  // namespace grimzel
