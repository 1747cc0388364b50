#pragma once
// BoxCollider: a box around a local centre, turned with its object and sized by its scale.

#include "engine/physics/collider.h"
#include "engine/physics/detail/shape_tests.h"

namespace gz {

class BoxCollider : public Collider {
  GZ_COMPONENT(BoxCollider)
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size_, Vec3 center_ = {}) : center(center_), size(size_) {}
  BoxCollider(const BoxCollider&) = default;

  Vec3 center;          // local space
  Vec3 size{1, 1, 1};   // full edge lengths, local space

  ColliderKind kind() const override { return ColliderKind::Box; }
  Bounds bounds() const override;
  Vec3 ClosestPoint(Vec3 world_point) const override;
  bool RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  // The oriented box in world space.
  detail::WorldBox worldBox() const;
};

}  // namespace gz
