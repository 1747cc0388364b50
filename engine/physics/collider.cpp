/*
 * Ties a collider to the physics system of its world and to the object and body around it.
 * Attaching registers it there and detaching removes it. Ray casts on a single collider run the
 * shape's own test, then stamp the hit with its owner.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gz {

Transform* RaycastHit::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

int Collider::layer() const { return gameObject().layer(); }

bool Collider::IsQueryable() const {
  return IsAlive() && enabled() && gameObject().activeInHierarchy();
}

// The walk starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    if (Rigidbody* b = g->GetComponent<Rigidbody>()) return b;
  return nullptr;
}

// Does not consult IsQueryable, so a disabled collider can still be hit.
std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float max_distance) const {
  RaycastHit hit;
  if (!RaycastShape(ray, max_distance, hit)) return std::nullopt;
  hit.collider = const_cast<Collider*>(this);
  hit.gameObject = &gameObject();
  return hit;
}

void Collider::OnAttach() { world().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDetach() {
  // FindSystem: a world being torn down must not grow a new system.
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

}  // namespace gz
