#include "engine/media/skinning_system.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/renderer_registry.h"
#include "engine/media/skinned_mesh_renderer.h"

namespace gz {

void SkinningSystem::Run(FramePhase, World& world) {
  last_posed_ = 0;
  const auto& list = world.GetSystem<RendererRegistry>().OfKind(RendererKind::SkinnedMesh);
  for (Renderer* r : list) {
    // Disabled renderers still pose: a collider on the face may read the pose of a hidden mesh.
    if (!r->IsAlive() || !r->gameObject().activeInHierarchy()) continue;
    if (static_cast<SkinnedMeshRenderer*>(r)->UpdatePose()) ++last_posed_;
  }
}

}  // namespace gz
