/*
 * Steps a wrapping index through a list of sprites and shows the chosen one on a UI image and a
 * material. Start and NextBackground both end in Show, which applies the index.
 */
#include "game/photo/background_script.h"

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/ui/ui_image.h"

namespace grimzel {

void BackgroundScript::Start() { Show(); }

void BackgroundScript::NextBackground() {
  const int count = static_cast<int>(Backgrounds.size());
  // Three pictures run 0, 1, 2, 0; an empty list gives 0.
  index = index < count - 1 ? index + 1 : 0;
  Show();
}

void BackgroundScript::Show() {
  if (Backgrounds.empty()) {
    gz::Log::Warning("BackgroundScript: no background pictures; give the scene at least one");
    return;
  }
  const std::shared_ptr<gz::Sprite>& picture = Backgrounds.at(static_cast<size_t>(index));
  I_background->sprite = picture;
  M_3dSprite->SetMainTexture(picture->texture());
}

void BackgroundScript::RemapRefs(const gz::RefRemap& remap) { remap(I_background); }

}  // namespace grimzel
