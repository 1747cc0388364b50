// Bindings for renderers: blend-shape weights ("blendShape.<shape>", 0–100) and colours of the
// renderer's own material ("material.<property>.r/g/b/a"). Animating a colour makes the
// renderer its own material copy, so tinting one object never tints others sharing it.

#include <string>

#include "engine/anim/detail/builtin_bindings.h"
#include "engine/core/game_object.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/skinned_mesh_renderer.h"

namespace gz::detail {

namespace {

constexpr std::string_view kBlendShapePrefix = "blendShape.";
constexpr std::string_view kMaterialPrefix = "material.";

std::optional<PropertyAccess> BindBlendShape(GameObject& g, std::string_view property) {
  auto* smr = g.GetComponent<SkinnedMeshRenderer>();
  if (!smr || !smr->sharedMesh()) return std::nullopt;
  const std::string shape(property.substr(kBlendShapePrefix.size()));
  if (smr->sharedMesh()->GetBlendShapeIndex(shape) < 0) return std::nullopt;
  // The index is looked up again only when the renderer's mesh is switched.
  struct Cache {
    const Mesh* mesh = nullptr;
    int index = -1;
  };
  auto cache = std::make_shared<Cache>();
  auto index = [smr, shape, cache]() {
    const Mesh* mesh = smr->sharedMesh().get();
    if (mesh != cache->mesh) {
      cache->mesh = mesh;
      cache->index = mesh ? mesh->GetBlendShapeIndex(shape) : -1;
    }
    return cache->index;
  };
  return PropertyAccess{.set = [smr, index](const float* v) {
                          if (int i = index(); i >= 0) smr->SetBlendShapeWeight(i, v[0]);
                        },
                        .get = [smr, index](float* v) { v[0] = smr->GetBlendShapeWeight(index()); },
                        .life = smr->Life()};
}

template <class R>
std::optional<PropertyAccess> BindMaterialColor(GameObject& g, std::string_view property) {
  R* renderer = g.GetComponent<R>();
  if (!renderer) return std::nullopt;
  const std::string name(property.substr(kMaterialPrefix.size()));
  // material() is asked each time, so a material switched later is still the one animated.
  return PropertyAccess{
      .set = [renderer, name](const float* v) {
        const std::shared_ptr<Material> m = renderer->material();
        const Color c(v[0], v[1], v[2], v[3]);
        // Every write bumps the material's version (and rebinds it for drawing): skip no-ops.
        if (m->HasColor(name)) {
          const Color now = m->GetColor(name);
          if (now.r == c.r && now.g == c.g && now.b == c.b && now.a == c.a) return;
        }
        m->SetColor(name, c);
      },
      .get = [renderer, name](float* v) {
        const std::shared_ptr<Material> m = renderer->material();
        const Color c = m->HasColor(name) ? m->GetColor(name) : Color::Clear();
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      },
      .life = renderer->Life()};
}

template <class R>
PropertyBindingDef MaterialColor(const char* type) {
  return {.type = type,
          .property = std::string(kMaterialPrefix),
          .channels = {"r", "g", "b", "a"},
          .bind = &BindMaterialColor<R>};
}

}  // namespace

std::vector<PropertyBindingDef> MediaBindings() {
  std::vector<PropertyBindingDef> out;
  out.push_back({.type = "SkinnedMeshRenderer",
                 .property = std::string(kBlendShapePrefix),
                 .bind = &BindBlendShape});
  out.push_back(MaterialColor<SkinnedMeshRenderer>("SkinnedMeshRenderer"));
  out.push_back(MaterialColor<MeshRenderer>("MeshRenderer"));
  out.push_back(MaterialColor<Renderer>("Renderer"));  // whichever renderer the object has
  return out;
}

}  // namespace gz::detail
