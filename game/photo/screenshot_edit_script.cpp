#include "game/photo/screenshot_edit_script.h"

#include "engine/core/ref_remap.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

void ScreenshotEditScript::ClearSticker() { Sc_GameManager->ClearStickers(); }

void ScreenshotEditScript::RemapRefs(const gz::RefRemap& remap) { remap(Sc_GameManager); }

}  // namespace grimzel
