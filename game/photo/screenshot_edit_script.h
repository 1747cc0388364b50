#pragma once
// ScreenshotEditScript: the screenshot editor. Leaving the editor takes its stickers away.
//
// FIXME: placing, moving and deleting stickers come with the screenshot editor; this clears them
// through the manager, which already knows how.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace grimzel {

class GameManagerScript;

class ScreenshotEditScript : public gz::Behaviour {
  GZ_COMPONENT(ScreenshotEditScript)
  ScreenshotEditScript() = default;
  ScreenshotEditScript(const ScreenshotEditScript&) = default;

  gz::Ref<GameManagerScript> Sc_GameManager;
  GZ_FIELDS(Sc_GameManager)

  void ClearSticker();

  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
