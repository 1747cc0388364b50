/*
 * Implements the scene node: its place in the hierarchy, its activation and the components it
 * owns. Scene membership is stored on the root and found by climbing the parents. Changes to
 * activation and components are reported to the World after the object's own fields are updated. A
 * reparenting needs OnParentChanging before the link changes and OnParentChanged after it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace gz {

GameObject::GameObject(World& world, Scene* scene, std::string object_name)
    : name(std::move(object_name)),
      world_(&world),
      scene_(scene),
      transform_(*this),
      creation_(world.NextCreationOrder()) {}

GameObject::~GameObject() { MarkDestroyed(); }

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* p = parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("GameObject.SetLayer: layer " + std::to_string(layer) + " of '" + name +
                 "' is outside 0-31; kept " + std::to_string(layer_));
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent())
    if (!g->active_self_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == active_self_) return;
  // Taken before the flag flips, so the World can compare the old effective state with the new
  // one.
  const bool was_active = activeInHierarchy();
  active_self_ = active;
  world_->OnActiveChanged(*this, was_active);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before the World hears of the component, whose lookups go through it.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->OnComponentAttached(*raw);
}

void GameObject::MarkComponentDestroyed(Component& c, bool free_now) {
  c.MarkDestroyed();
  // Otherwise the component stays in the list, where GetComponent skips it as not alive. Freeing
  // it now leaves c dangling.
  if (!free_now) return;
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
                    components_.end());
}

void GameObject::OnParentChanging(GameObject*) {
  // Read while the old parent link still stands; a child gets its scene from the old root.
  Scene* current = scene();
  if (!transform_.parent() && current) {
    auto& roots = current->mutable_roots();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  scene_ = current;  // where it returns as a root if it is ever unparented
}

void GameObject::OnParentChanged(bool was_active) {
  if (!transform_.parent() && scene_) scene_->mutable_roots().push_back(this);
  world_->OnActiveChanged(*this, was_active);
}

int GameObject::RootIndex() const {
  Scene* s = scene();
  if (!s) return 0;
  auto& r = s->roots();
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::SetRootIndex(int index) {
  Scene* s = scene();
  if (!s) return;
  auto& r = s->mutable_roots();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  // Clamped after the removal: with three roots, index 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, this);
}

}  // namespace gz
