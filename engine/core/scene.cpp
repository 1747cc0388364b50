/*
 * Passes a scene's object creation on to its world, and keeps the registry of scene builders as a
 * plain list searched from the front by name or build index.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace gz {

Scene::Scene(World& world, std::string name, int build_index)
    : world_(&world), name_(std::move(name)), build_index_(build_index) {}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  return world_->NewObject(this, std::move(name), parent);
}

void SceneRegistry::Register(std::string name, SceneBuilder builder, int build_index) {
  if (build_index < 0) build_index = static_cast<int>(entries_.size());
  // A known name is updated in place, so names stay unique and a preparer set earlier is kept.
  for (auto& e : entries_)
    if (e.name == name) {
      e.builder = std::move(builder);
      e.index = build_index;
      return;
    }
  entries_.push_back({std::move(name), build_index, std::move(builder), {}});
}

bool SceneRegistry::Has(std::string_view name) const { return BuilderOf(name) != nullptr; }

int SceneRegistry::IndexOf(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return e.index;
  return -1;
}

// If two scenes share an index, the one registered first is found. The pointer leads into
// entries_, so registering a new name may invalidate it.
const std::string* SceneRegistry::NameOf(int build_index) const {
  for (auto& e : entries_)
    if (e.index == build_index) return &e.name;
  return nullptr;
}

const SceneBuilder* SceneRegistry::BuilderOf(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e.builder;
  return nullptr;
}

// An unknown name is ignored, so the scene has to be registered first.
void SceneRegistry::SetPreparer(std::string_view name, ScenePreparer prepare) {
  for (auto& e : entries_)
    if (e.name == name) e.prepare = std::move(prepare);
}

const ScenePreparer* SceneRegistry::PreparerOf(std::string_view name) const {
  // An empty preparer reads as none, so a non-null result can be called.
  for (auto& e : entries_)
    if (e.name == name) return e.prepare ? &e.prepare : nullptr;
  return nullptr;
}

}  // namespace gz
