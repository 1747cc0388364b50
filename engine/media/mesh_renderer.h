#pragma once
// MeshRenderer: draws a mesh at its object, one material per sub-mesh. The mesh is shared and
// can be switched at any time (a detailed and a light head, for instance).

#include <memory>

#include "engine/media/mesh.h"
#include "engine/media/renderer.h"

namespace gz {

class MeshRenderer : public Renderer {
  GZ_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);

  RendererKind kind() const override { return RendererKind::Mesh; }

  // ---- Mesh ----------------------------------------------------------------------------
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  Bounds localBounds() const override { return mesh_ ? mesh_->bounds() : Bounds{}; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace gz
