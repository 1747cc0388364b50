#pragma once
// The workshop scene of a character, made from its description: the main camera with the
// workshop's manager, navigator and drag system; the backdrop; the character with its face rig.
// Every character's workshop is made by this one builder.
//
// The scene opens on the grimace workshop's behaviour (manipulation allowed), so the face can be
// played with; the navigator's own workshop start-up takes over once it exists.
//
//   scene root        | what
//   ------------------+-----------------------------------------------------------------------
//   Main Camera       | tag "MainCamera"; GameManagerScript, MenusAnimationsManager, DragSystem
//   Background3D      | the four-panel backdrop, slid sideways between workshops
//   Character         | the character (see workshop_character.cpp) with the face rig under its
//                     | head (see workshop_rig.cpp)
//   MouthSystem       | NewGrimaceSystem, the mouth gestures
//   LoadManager       | loads the character selection
//
// The game's start-up makes the sound facade and the settings before any scene opens; the face
// rig plays its stretch sounds through it.

#include "content/characters/character_def.h"

namespace gz {
class Scene;
}

namespace grimzel {

void BuildWorkshopScene(gz::Scene& scene, const CharacterDef& character);

// ---- The stage's numbers, for whatever else lines up with them --------------------------------
// Where the backdrop's centre goes for each workshop (0 makeup, 1 grimace, 2 hair, 3 pose):
// panel i faces the camera at workshop i.
float BackdropDestination(int workshop);

}  // namespace grimzel
