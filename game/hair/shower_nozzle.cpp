#include "game/hair/shower_nozzle.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_utility.h"

namespace grimzel {

bool ShowerNozzle::Follow() {
  const gz::Camera* main = gz::Camera::main(world());
  if (!main || !NozzleCamera || !Nozzle) return false;
  const gz::Vec2 s = gz::WorldToScreenPoint(NozzleCamera.Get(), Nozzle->position());
  transform().SetPosition(main->ScreenToWorldPoint({s.x, s.y, Depth}));
  return true;
}

void ShowerNozzle::LateUpdate() { Follow(); }

void ShowerNozzle::RemapRefs(const gz::RefRemap& remap) {
  remap(Nozzle);
  remap(NozzleCamera);
}

}  // namespace grimzel
