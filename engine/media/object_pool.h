#pragma once
// ObjectPool: a fixed set of copies of a template, all made at once and never more, handed out
// and taken back without creating or destroying anything while the game runs.
//
//   gz::ObjectPool pool(world, {.name = "Buble", .prefab = &template_object, .size = 52});
//   if (gz::GameObject* b = pool.Spawn(position, gz::Quat::Identity())) { ... }
//   pool.Despawn(*b);  // back under the pool's root, inactive
//   pool.DespawnAll();
//
// Every copy is made inactive under the pool's root object (named "<name> Pool") before any of
// its components wake, so they wake at their first Spawn. An object is free while it is inactive.
// Copying a pool gives an empty one (a component copied by Instantiate makes its own pool).

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {

class World;

struct ObjectPoolDef {
  std::string name = "Pool";
  const GameObject* prefab = nullptr;  // the template; not changed
  int size = 0;
  GameObject* parent = nullptr;  // where the pool's root hangs; null: a root of the active scene
};

class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(World& world, const ObjectPoolDef& def) { Create(world, def); }
  ObjectPool(const ObjectPool&) {}
  ObjectPool& operator=(const ObjectPool&) { return *this; }
  ObjectPool(ObjectPool&&) = default;
  ObjectPool& operator=(ObjectPool&&) = default;

  // ---- Making --------------------------------------------------------------------------
  // Makes the root and all copies now. Logs and makes nothing without a template or with a
  // size below 1; logs and does nothing when this pool was already made. False when nothing
  // was made.
  bool Create(World& world, const ObjectPoolDef& def);
  bool IsCreated() const { return root_.Get() != nullptr; }

  // ---- Handing out and taking back -----------------------------------------------------
  // The first inactive copy, placed at the world position and rotation, then activated.
  // Null, with a log line, when every copy is out.
  GameObject* Spawn(Vec3 position, Quat rotation);
  // Deactivates a copy and hangs it back under the root. Logs and ignores objects of other pools.
  void Despawn(GameObject& object);
  // Takes back every copy, whatever it is doing.
  void DespawnAll();

  // ---- Reading -------------------------------------------------------------------------
  const std::string& name() const { return name_; }
  GameObject* root() const { return root_.Get(); }
  // The number of copies made (a copy destroyed by someone else no longer counts).
  int size() const;
  int CountInactive() const;
  int CountActive() const { return size() - CountInactive(); }
  bool Owns(const GameObject& object) const;
  const std::vector<Ref<GameObject>>& objects() const { return objects_; }

 private:
  std::string name_;
  Ref<GameObject> root_;
  std::vector<Ref<GameObject>> objects_;
};

}  // namespace gz
