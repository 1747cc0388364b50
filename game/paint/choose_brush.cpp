#include "game/paint/choose_brush.h"

#include "engine/core/ref_remap.h"
#include "game/paint/mouse_painter.h"

namespace grimzel {

gz::Routine ChooseBrush::DecalatedFx() {
  co_await gz::WaitForSeconds{0.5f};
  if (!SpongeEnabled) ActualBrush = BrushWhenSwipe;
}

gz::Routine ChooseBrush::DecalatedOpenPot() { co_await gz::WaitForSeconds{0.5f}; }

void ChooseBrush::RemapRefs(const gz::RefRemap& remap) { remap(myMousePainter); }

}  // namespace grimzel
