#pragma once
// ShowerNozzle: pours the 3D water (the jet, its run-off and the wash spheres' spawn point) from
// the shower head that the child moves on the canvas onto the character's hair. The shower head
// lives in the UI, drawn by the UI camera over the scene; the water must pour in the scene. So
// after each frame's updates:
//   - of the landing spots on the hair (lowest first), the one nearest the nozzle's height is
//     where the water lands; held below the hair the shower still sprays up onto it, never
//     across the eyes;
//   - this object goes to the point the main camera sees under the nozzle, at the landing's
//     depth, aimed at the landing; the jet lives just long enough to get there. Held below the
//     landing, it starts up to `Behind` deeper (fully at `BelowReach` below), so where the jet
//     rises past the cheek the face hides it;
//   - the run-off trickles down from the landing, and the wash spheres start a little before it,
//     so the foam pops where the water is seen, whatever the screen's shape.
// Without landing spots the object stays at `Depth` under the nozzle with its own rotation.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace gz

namespace grimzel {

class ShowerNozzle : public gz::Behaviour {
  GZ_COMPONENT(ShowerNozzle)
  ShowerNozzle() = default;
  ShowerNozzle(const ShowerNozzle&) = default;

  gz::Ref<gz::Transform> Nozzle;     // the point on the UI shower head the water leaves from
  gz::Ref<gz::Camera> NozzleCamera;  // the camera that draws it (the UI camera)
  float Depth = 9.0f;                // from the main camera, when there is no landing spot
  std::vector<gz::Ref<gz::Transform>> Landings;  // spots on the hair, lowest first
  gz::Ref<gz::ParticleSystem> Jet;   // its lifetime is fitted to the distance to the landing
  gz::Ref<gz::Transform> Runoff;     // goes to the landing, facing down
  gz::Ref<gz::Transform> WashSpawn;  // goes onto the jet, `SpawnBefore` short of the landing
  float SpawnBefore = 1.0f;
  float Behind = 0.0f;               // how much deeper than the landing the water may start
  float BelowReach = 1.0f;           // how far below the landing that depth is reached
  GZ_FIELDS(Nozzle, NozzleCamera, Depth, Landings, Jet, Runoff, WashSpawn, SpawnBefore, Behind, BelowReach)

  // Puts this object under the nozzle now; false (and it stays) when a camera is missing.
  bool Follow();
  // Where the water lands now (world), or null without landing spots.
  const gz::Transform* Landing() const { return landing_.Get(); }

  void LateUpdate() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  gz::Ref<gz::Transform> landing_;
};

}  // namespace grimzel
