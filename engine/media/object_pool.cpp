/*
 * Makes a fixed set of copies up front and lends them out by switching them on and off. A copy's
 * own active flag is the only record of whether it is free, so deactivating one by any route
 * returns it to the pool. Create has to succeed before Spawn can find anything.
 */
#include "engine/media/object_pool.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

bool ObjectPool::Create(World& world, const ObjectPoolDef& def) {
  if (IsCreated()) {
    Log::Warning("ObjectPool '" + name_ + "': already made; a pool never grows, so Create is ignored");
    return false;
  }
  if (!def.prefab || def.size < 1) {
    Log::Error("ObjectPool '" + def.name + "': needs a template and a size of at least 1 (got " +
               std::string(def.prefab ? "a template" : "no template") + ", size " +
               std::to_string(def.size) + "); nothing made");
    return false;
  }
  name_ = def.name;
  GameObject& root = world.CreateObject(def.name + " Pool", def.parent);
  // Copies are made under an inactive root, so none of their components wakes before its first
  // Spawn; each copy is then switched off on its own and the root back on.
  root.SetActive(false);
  // Create can run again once the root has been destroyed; this drops references left from the
  // earlier set.
  objects_.clear();
  objects_.reserve(static_cast<size_t>(def.size));
  for (int i = 0; i < def.size; ++i) {
    GameObject& copy = world.Instantiate(*def.prefab, &root, false);
    copy.SetActive(false);
    objects_.emplace_back(copy);
  }
  root.SetActive(true);
  root_ = Ref<GameObject>(root);
  return true;
}

GameObject* ObjectPool::Spawn(Vec3 position, Quat rotation) {
  for (const Ref<GameObject>& ref : objects_) {
    GameObject* g = ref.Get();
    // Skips copies that were destroyed as well as those in use. The search restarts at the front,
    // so the earliest free copy is reused first.
    if (!g || g->activeSelf()) continue;
    // Placed before activation, so components that wake or react to it already see the final
    // position.
    g->transform().SetPositionAndRotation(position, rotation);
    g->SetActive(true);
    return g;
  }
  if (!IsCreated())
    Log::Warning("ObjectPool '" + name_ + "': Spawn before the pool was made (or after its root was destroyed)");
  else
    Log::Warning("ObjectPool '" + name_ + "': all " + std::to_string(size()) +
                 " objects are out; Despawn one first or make the pool bigger");
  return nullptr;
}

void ObjectPool::Despawn(GameObject& object) {
  if (!Owns(object)) {
    Log::Warning("ObjectPool '" + name_ + "': Despawn of '" + object.name +
                 "', which this pool did not make; ignored");
    return;
  }
  object.SetActive(false);
  // The user may have hung the copy under another object while it was out.
  if (GameObject* r = root(); r && object.parent() != r)
    object.transform().SetParent(&r->transform(), false);
}

void ObjectPool::DespawnAll() {
  GameObject* r = root();
  for (const Ref<GameObject>& ref : objects_) {
    GameObject* g = ref.Get();
    // An inactive copy hanging elsewhere is also taken back, which a test of the active flag alone
    // would miss.
    if (g && (g->activeSelf() || g->parent() != r)) Despawn(*g);
  }
}

int ObjectPool::size() const {
  int n = 0;
  for (const Ref<GameObject>& ref : objects_) n += ref.Get() ? 1 : 0;
  return n;
}

int ObjectPool::CountInactive() const {
  int n = 0;
  for (const Ref<GameObject>& ref : objects_)
    if (const GameObject* g = ref.Get(); g && !g->activeSelf()) ++n;
  return n;
}

bool ObjectPool::Owns(const GameObject& object) const {
  // A destroyed copy's reference yields null, which cannot equal the address of a live object.
  for (const Ref<GameObject>& ref : objects_)
    if (ref.Get() == &object) return true;
  return false;
}

}  // namespace gz
