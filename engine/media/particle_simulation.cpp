/*
 * Walks the registry's particle renderers and steps those alive and visible by one shared delta
 * time.
 */
#include "engine/media/particle_simulation.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer_registry.h"

namespace gz {

void ParticleSimulation::Run(FramePhase, World& world) {
  const float dt = world.time().deltaTime;
  const auto& list = world.GetSystem<RendererRegistry>().OfKind(RendererKind::Particles);
  for (size_t i = 0; i < list.size(); ++i) {
    auto* ps = static_cast<ParticleSystem*>(list[i]);
    // A disabled or inactive system is not stepped, so its particles keep their age and position.
    if (!ps->IsAlive() || !ps->IsVisible()) continue;
    ps->Simulate(dt);
  }
}

}  // namespace gz
