#pragma once
// The makeup workshop's UI and the pieces behind it:
//
//   where         | what
//   --------------+-----------------------------------------------------------------------------
//   top left      | erase-all: every canvas back to the clean face
//   top right     | the lamp; while lit, the close-lamp button over it puts the light out
//   left          | the sponge (erases where it goes)
//   right         | the brush card: big, middle and small brush, each showing its tip in the
//                 | paint colour; the chosen one stands out
//   bottom        | the paint tray: eleven pots in three rows, the open pot's lid lifted
//
// It also makes the stroke painter (on the main camera, off until makeup opens), the brush
// manager with the eleven colours, the brush effects, the splashes, the painting sound, the
// lamp's light in front of the character.

namespace gz {
class Scene;
}

namespace grimzel {

class GameManagerScript;
class MenusAnimationsManager;

namespace ui {
class UiBuilder;
}

void BuildMakeupUi(gz::Scene& scene, ui::UiBuilder& b, GameManagerScript& manager, MenusAnimationsManager& nav);

}  // namespace grimzel
