#pragma once
// The workshop scene's UI as content: a UI camera and a canvas over the 3D scene, laid out on a
// 1080 x 1920 reference that always fits the screen (portrait or landscape), with everything a
// child needs to move between the four workshops:
//
//   where            | what
//   -----------------+------------------------------------------------------------------------
//   top corners      | options, change character (left); screenshot, reset (right)
//   sides, low       | the previous and next arrows
//   bottom centre    | the four workshop markers
//   per workshop     | its tools (Part of the navigator's table of thirteen), each a big round
//                    | button with an emoji icon; the grimace cord and the pose blind's cord
//                    | hang from the top
//   hidden           | the permission panel, the rate prompt, the options panel
//
// Every element is anchored to the edge it sits against, so a wider or taller screen only adds
// room between them; nothing reaches the middle band where the face is. The builder also wires
// the navigator and the manager (their scene values) and adds the small components the workshop
// events call into.

#include <vector>

namespace gz {
class GameObject;
class Scene;
class Transform;
class World;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class MenusAnimationsManager;

struct WorkshopUiDef {
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* navigator = nullptr;
  gz::Transform* backdrop = nullptr;  // the 3D backdrop the navigator slides
  std::vector<float> destinations;    // the backdrop's x for each workshop (four)
};

// Builds the UI and the pose workshop's backdrop pictures; the scene opens on makeup.
void BuildWorkshopUi(gz::Scene& scene, const WorkshopUiDef& def);

// Asks the open workshop scene's navigator for another workshop, as the arrows do (tests and
// tools that start elsewhere than makeup); false when no navigator is there.
bool GoToWorkshop(gz::World& world, int workshop);

}  // namespace grimzel
