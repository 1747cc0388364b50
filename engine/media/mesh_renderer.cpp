/*
 * Builds a renderer around a shared mesh, applying a material only when one is given.
 */
#include "engine/media/mesh_renderer.h"

namespace gz {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
  if (material) SetSharedMaterial(std::move(material));
}

}  // namespace gz
