#include "game/workshop/rate_us.h"

#include "engine/core/ref_remap.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

void RateUs::Open() { Panel->SetActive(true); }
void RateUs::Close() { Panel->SetActive(false); }

void RateUs::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_AnimationManager);
  remap(Panel);
}

}  // namespace grimzel
