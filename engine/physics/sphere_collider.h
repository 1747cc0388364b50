#pragma once
// SphereCollider: a ball around a local centre. Its world radius is the radius times the
// largest of the object's scale axes, so a squashed object keeps a round collider around it.

#include "engine/physics/collider.h"
#include "engine/physics/detail/shape_tests.h"

namespace gz {

class SphereCollider : public Collider {
  GZ_COMPONENT(SphereCollider)
  SphereCollider() = default;
  explicit SphereCollider(float radius_, Vec3 center_ = {}) : center(center_), radius(radius_) {}
  SphereCollider(const SphereCollider&) = default;

  Vec3 center;          // local space
  float radius = 0.5f;  // local space

  ColliderKind kind() const override { return ColliderKind::Sphere; }
  Bounds bounds() const override;
  Vec3 ClosestPoint(Vec3 world_point) const override;
  bool RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  // The ball in world space.
  detail::WorldSphere worldSphere() const;
};

}  // namespace gz
