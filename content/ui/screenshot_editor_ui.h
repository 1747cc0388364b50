#pragma once
// The screenshot editor as content: the captured picture over the whole screen and everything a
// child decorates it with.
//
//   where              | what
//   -------------------+------------------------------------------------------------------------
//   whole screen       | the picture (ScreenshotImg), the sticker layer, the text label
//   top left           | cancel (back to the pose workshop)
//   top middle         | the bin, shown while a sticker or the label moves; it opens (red,
//                      | bigger) when what is held is over it
//   bottom left        | the sticker menu: nine folder buttons, each opening its page of stickers
//   bottom middle      | share
//   bottom right       | write a label; its eight colours show above once the label is touched
//   over the picture   | a faint thirds grid, hidden with the menus while something moves
//
// Everything but the picture, the stickers and the label sits under the share's hiding parent,
// so a shared picture shows none of the controls.

namespace gz {
class GameObject;
class Scene;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class MenusAnimationsManager;
namespace ui {
class UiBuilder;
}

struct ScreenshotEditorUiDef {
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* navigator = nullptr;
  gz::GameObject* canvas = nullptr;
};

// Builds the editor (hidden until a capture opens it), its ScreenshotEditScript and
// TextOnScreenshot, and fills the manager's editor fields.
void BuildScreenshotEditorUi(gz::Scene& scene, ui::UiBuilder& b, const ScreenshotEditorUiDef& def);

// Once every workshop's tools are built: the editor goes over them all (a canvas draws in
// hierarchy order), under only the capture's flash, which lights up as the editor opens.
void RaiseScreenshotEditor(GameManagerScript& manager);

}  // namespace grimzel
