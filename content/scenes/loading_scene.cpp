/*
 * Builds the loading screen and hands its work to two components on the camera object.
 * LoadingScreenManager gets the scene to load, the wait and the label; LibraryWarmup gets the
 * sticker folders to work through. No scene is loaded here: the builder only fills in their
 * fields.
 */
#include "content/scenes/loading_scene.h"

#include <string>

#include "content/scenes/character_selection_scene.h"
#include "content/stickers/sticker_folders.h"
#include "content/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/app/lang.h"
#include "game/flow/library_warmup.h"
#include "game/flow/loading_screen_manager.h"
#include "game/photo/screenshot_edit_script.h"

namespace grimzel {

void BuildLoadingScene(gz::Scene& scene) {
  const ui::ScreenCanvas screen = ui::BuildScreenCanvas(scene, gz::Color::Hex(0x7D5FD9));
  gz::GameObject &cam = screen.camera, &canvas = screen.canvas;
  ui::UiBuilder b(scene, canvas);

  gz::Text& text = b.Element(canvas, "LoadingText", {0.5f, 0.5f}, {0, 0}, {1000, 200})
                       .gameObject()
                       .AddComponent<gz::Text>(Lang::Get("GS004"));
  text.fontSize = 110;
  text.fontStyle = gz::FontStyle::Bold;
  text.alignment = gz::TextAnchor::MiddleCenter;
  text.color = gz::Color::White();
  text.raycastTarget = false;

  auto& manager = cam.AddComponent<LoadingScreenManager>();
  const int selection = scene.world().sceneRegistry().IndexOf(kCharacterSelectionSceneName);
  // A negative index means the name is not registered; 2 is the place the selection takes in
  // RegisterScenes, after the splash at 0 and the loading scene at 1.
  manager.SceneIndex = selection >= 0 ? selection : 2;
  manager.WaitTime = kLoadingWaitSeconds;
  manager.LoadingText = &text;

  // The wait is time the first workshop would otherwise spend drawing the editor's stickers.
  RegisterStickers();
  auto& warmup = cam.AddComponent<LibraryWarmup>();
  // Path and folder are joined as they stand, with no separator added.
  for (const char* folder : ScreenshotEditScript::kFolders)
    warmup.Paths.push_back(std::string(ScreenshotEditScript::kStickerPath) + folder);
}

}  // namespace grimzel
