#pragma once
// Collider: the base of the shapes ray casts hit and trigger contacts are found between. Shapes
// are given in the object's local space and follow its transform (position, rotation, scale).
//
// A collider takes part while it is enabled, on an object active in the hierarchy, and not
// destroyed. It sits on its object's layer, which ray-cast masks filter by.

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/media/bounds.h"
#include "engine/physics/raycast_hit.h"

namespace gz {

class PhysicsWorld;
class Rigidbody;

enum class ColliderKind : uint8_t { Sphere, Box, Mesh };

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class Collider : public Component {
 public:
  ~Collider() override = default;

  // A trigger reports contacts and is hit by ray casts like any collider (nothing here pushes
  // bodies apart, so the flag only decides which pairs report; see physics_world.h).
  bool isTrigger = false;

  // ---- State --------------------------------------------------------------------------------
  virtual ColliderKind kind() const = 0;
  int layer() const;
  // Enabled, alive and on an object active in the hierarchy: seen by queries and contacts.
  bool IsQueryable() const;
  // The world-space box around the shape.
  virtual Bounds bounds() const = 0;
  // The body on this object or the nearest parent that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;

  // ---- Queries on this collider alone (whatever its enabled flag) --------------------------
  // The nearest hit of the ray on this shape within max_distance. A ray that starts inside a
  // sphere or box does not hit it.
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance = kInfiniteDistance) const;
  // The point of the shape (its inside included for spheres and boxes) nearest to world_point.
  virtual Vec3 ClosestPoint(Vec3 world_point) const = 0;

  // ---- Engine side ----------------------------------------------------------------------------
  void OnAttach() override;
  void OnDetach() override;
  // Unique within the world and never reused: contact pairs are keyed by it.
  uint32_t contactId() const { return contact_id_; }
  // The shape test behind Raycast: fills everything but collider and gameObject.
  virtual bool RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

 private:
  friend class PhysicsWorld;
  uint32_t contact_id_ = 0;
};

}  // namespace gz
