#pragma once
// "CharacterSelection": every character's live head in one 3D scene under one camera, laid out
// in a grid that suits the screen; a tap on a head loads that character's workshop. No text is
// needed to choose.
//
//   scene root    | what
//   --------------+------------------------------------------------------------------------
//   Main Camera   | CharacterSelect (the home music, the pick), SelectionLayout (the grid),
//                 | the maker that builds one head a frame under the cover
//   Portraits     | one child per character, named by its id ("Portraits/bramko"): a tap
//                 | target from the start, its head (PortraitLife: glances, blinks) soon after
//   LoadingCanvas | the loading cover (see loading_cover.h)

namespace gz {
class Scene;
}

namespace grimzel {

inline constexpr const char* kCharacterSelectionSceneName = "CharacterSelection";

void BuildCharacterSelectionScene(gz::Scene& scene);

}  // namespace grimzel
