#pragma once
// "CharacterSelection": every character's live head in one 3D scene under one camera, laid out
// in a grid that suits the screen; a tap on a head loads that character's workshop. No text is
// needed to choose.
//
//   scene root    | what
//   --------------+------------------------------------------------------------------------
//   Main Camera   | CharacterSelect (the home music, the pick), SelectionLayout (the grid)
//   Portraits     | one child per character, named by its id ("Portraits/bramko"), holding
//                 | its head (PortraitLife: glances and blinks) and a tap target
//   LoadingCanvas | the loading cover (see loading_cover.h)

namespace gz {
class Scene;
}

namespace grimzel {

inline constexpr const char* kCharacterSelectionSceneName = "CharacterSelection";

void BuildCharacterSelectionScene(gz::Scene& scene);

}  // namespace grimzel
