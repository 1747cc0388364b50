#pragma once
// The hair workshop's content: the eleven shampoo bottles along the bottom, the shower head
// hanging on the right with its water and wash spheres, the finger's washing reach and the
// bubble template; then, once the character is built, the foam zones on its head.
//
//   where          | what
//   ---------------+------------------------------------------------------------------------
//   bottom         | "HairPaint": two rows of bottles (6 + 5), each tinting its bubbles and
//                  | the hair; tapping one squeezes it ("Use") and splashes its colour
//   right, high    | "HairShower": the shower head on its hose; grab it near its middle and
//                  | move it up and down; it swings with the finger's sideways offset
//   in the scene   | "ShowerWater" (the jet and drops, placed behind the nozzle), "WashSpheres",
//                  | "WashSphere" (the finger's reach), the "Buble" template, "BottleFx"

namespace gz {
class GameObject;
class Scene;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class HairSystemScript;
class HeadShape;
class MenusAnimationsManager;

// Builds the bottles, the shower and what they drive, and wires the hair system and the
// navigator's shower fields. The canvas is the workshop's (1080 x 1920 reference).
void BuildHairUi(gz::Scene& scene, gz::GameObject& canvas, MenusAnimationsManager& nav,
                 GameManagerScript& manager);

// Covers the head with foam zones that stay above `eye_line` (the upper lids' edge, a height in
// the head's space) and hands the hair system its head and hair; the clean sparkle goes over the
// crown, and the shower's landing spots on the hair. (Hair ties already have a material of their
// own from the character builder, so the shampoo's dye leaves them as they are.)
void BuildHairFoam(gz::Scene& scene, HairSystemScript& hair, gz::GameObject& head,
                   gz::GameObject* hair_object, const HeadShape& shape, float eye_line);

}  // namespace grimzel
