#pragma once
// Renderer: the base of every component that draws something — meshes, skinned meshes,
// particles and 3D text. It holds what any draw needs: the materials (one per sub-mesh), the
// object's matrix and layer, the enabled flag and a sorting order for transparent objects.
// Renderers behave apart from drawing: the GL backend reads them from the RendererRegistry.
//
// Shared versus own materials:
//   sharedMaterial()  the material the renderer was given; changing it changes every renderer
//                     that shares it
//   material()        the renderer's own copy, made from the shared one on first use; later
//                     calls return the same copy. Copies of the object (Instantiate) share that
//                     copy until they ask for their own.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/mat4.h"
#include "engine/media/bounds.h"
#include "engine/media/material.h"

namespace gz {

enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Particles, Text };

class Renderer : public Component {
 public:
  ~Renderer() override = default;

  virtual RendererKind kind() const = 0;

  // ---- Materials (slot i draws sub-mesh i) ------------------------------------------------
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Slot 0, or null when there is none.
  std::shared_ptr<Material> sharedMaterial() const;
  // Puts a material into slot 0 (what "the renderer's material becomes X" means).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of slot 0 (made on first use; a ToonLit default when it had none).
  std::shared_ptr<Material> material();
  // Own copies of every slot.
  const std::vector<std::shared_ptr<Material>>& materials();
  bool HasOwnMaterial(int slot = 0) const;
  int materialCount() const { return static_cast<int>(materials_.size()); }

  // ---- Drawing order -------------------------------------------------------------------
  // Among transparent objects of the same queue, lower orders draw first (behind).
  int sortingOrder = 0;

  // ---- Placement -------------------------------------------------------------------------
  // Enabled and on an object active in the hierarchy.
  bool IsVisible() const;
  int layer() const;
  // What the vertices this renderer hands out are multiplied by to reach the world.
  virtual Mat4 drawMatrix() const;
  // The drawn geometry's box in its own space (see drawMatrix), and in the world.
  virtual Bounds localBounds() const = 0;
  Bounds worldBounds() const { return localBounds().Transformed(drawMatrix()); }

  // ---- Engine-side hooks -----------------------------------------------------------------
  void OnAttach() override;
  void OnDetach() override;

 protected:
  Renderer() = default;
  // A copy shares the materials, its own copies included, and owns none of them.
  Renderer(const Renderer& other);

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // slot i holds this renderer's own copy
};

}  // namespace gz
