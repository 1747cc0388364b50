#include "game/hair/shower_nozzle.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/media/particle_system.h"
#include "engine/ui/rect_utility.h"

namespace grimzel {

namespace {
constexpr float kSlowest = 0.1f;  // units a second: a jet set still would never land
}  // namespace

bool ShowerNozzle::Follow() {
  const gz::Camera* main = gz::Camera::main(world());
  if (!main || !NozzleCamera || !Nozzle) return false;
  const gz::Vec2 s = gz::WorldToScreenPoint(NozzleCamera.Get(), Nozzle->position());
  // The landing nearest the nozzle's height on screen: the water washes where the child holds it.
  landing_ = nullptr;
  gz::Vec3 target, target_screen;
  for (const gz::Ref<gz::Transform>& spot : Landings) {
    if (!spot) continue;
    const gz::Vec3 at = main->WorldToScreenPoint(spot->position());
    if (at.z <= 0.0f) continue;  // behind the camera
    if (!landing_ || std::fabs(at.y - s.y) < std::fabs(target_screen.y - s.y)) {
      landing_ = spot;
      target = spot->position();
      target_screen = at;
    }
  }
  if (!landing_) {
    transform().SetPosition(main->ScreenToWorldPoint({s.x, s.y, Depth}));
    return true;
  }
  // Held below the landing the jet rises past the cheek: it starts deeper, out of sight behind it.
  const gz::Vec3 level = main->ScreenToWorldPoint({s.x, s.y, target_screen.z});
  const float below = gz::Clamp01((target.y - level.y) / BelowReach);
  const gz::Vec3 from = main->ScreenToWorldPoint({s.x, s.y, target_screen.z + Behind * below});
  const gz::Vec3 path = target - from;
  const float distance = path.Length();
  transform().SetPosition(from);
  if (distance < 1e-4f) return true;  // on the landing already: keep the last aim
  const gz::Vec3 dir = path / distance;
  transform().SetRotation(gz::Quat::LookRotation(dir));
  if (gz::ParticleSystem* jet = Jet.Get()) {
    gz::ParticleSystemDef& def = jet->EditSettings();
    // The fast drops reach the landing and the slow ones end just short of it, on the hair.
    def.start_lifetime = {distance / std::fmax(def.start_speed.max, kSlowest),
                          distance / std::fmax(def.start_speed.min, kSlowest)};
  }
  if (gz::Transform* runoff = Runoff.Get()) {
    runoff->SetPosition(target);
    runoff->SetRotation(gz::Quat::LookRotation(gz::Vec3{0, -1, 0}, gz::Vec3{0, 0, 1}));
  }
  if (gz::Transform* spawn = WashSpawn.Get())
    spawn->SetPosition(distance > SpawnBefore ? target - dir * SpawnBefore : from);
  return true;
}

void ShowerNozzle::LateUpdate() { Follow(); }

void ShowerNozzle::RemapRefs(const gz::RefRemap& remap) {
  remap(Nozzle);
  remap(NozzleCamera);
  for (gz::Ref<gz::Transform>& spot : Landings) remap(spot);
  remap(Jet);
  remap(Runoff);
  remap(WashSpawn);
  remap(landing_);
}

}  // namespace grimzel
