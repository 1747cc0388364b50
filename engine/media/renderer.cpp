/*
 * Keeps two parallel lists: the material slots, and a flag per slot telling whether this renderer
 * made the copy in it. Setters and copying clear flags, while material() and materials() replace
 * an unflagged slot with a private instance and set its flag. Attaching enters the renderer in the
 * world's registry, where the particle simulation finds the systems it steps, and detaching takes
 * it out.
 */
#include "engine/media/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/particle_simulation.h"
#include "engine/media/renderer_registry.h"
#include "engine/media/skinning_system.h"

namespace gz {

// All flags start false: a copied true would make material() hand out the source's own instance
// for editing.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingOrder(other.sortingOrder), materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

// ---- Materials ---------------------------------------------------------------------------

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Sized together with the materials, because material() and materials() index both lists by the
  // same slot without a bounds check.
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    // With the flag cleared, the next material() call clones the given material instead of handing
    // out the shared one.
    owned_[0] = false;
  }
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) {
    // An empty slot is added for the default made below; materials() adds none, so with no slots
    // it returns an empty list.
    materials_.push_back(nullptr);
    owned_.push_back(false);
  }
  if (!owned_[0]) {
    materials_[0] = materials_[0] ? Material::Instance(*materials_[0])
                                  : std::make_shared<Material>(ShaderKind::ToonLit, name() + " Material");
    owned_[0] = true;
  }
  return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (owned_[i]) continue;
    materials_[i] = materials_[i] ? Material::Instance(*materials_[i])
                                  : std::make_shared<Material>(ShaderKind::ToonLit, name() + " Material");
    owned_[i] = true;
  }
  return materials_;
}

bool Renderer::HasOwnMaterial(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < owned_.size() && owned_[static_cast<size_t>(slot)];
}

// ---- Placement ---------------------------------------------------------------------------

bool Renderer::IsVisible() const { return enabled() && gameObject().activeInHierarchy(); }

int Renderer::layer() const { return gameObject().layer(); }

Mat4 Renderer::drawMatrix() const { return transform().localToWorldMatrix(); }

// ---- Registration ------------------------------------------------------------------------

void Renderer::OnAttach() {
  World& w = world();
  w.GetSystem<RendererRegistry>().Add(*this);
  // The systems that bring these kinds to life exist as soon as one is attached.
  if (kind() == RendererKind::SkinnedMesh) w.GetSystem<SkinningSystem>();
  if (kind() == RendererKind::Particles) w.GetSystem<ParticleSimulation>();
}

void Renderer::OnDetach() {
  // FindSystem, not GetSystem: while the world is torn down no system may be made.
  if (auto* registry = world().FindSystem<RendererRegistry>()) registry->Remove(*this);
}

}  // namespace gz
