/*
 * Answers bounds, closest-point and ray queries for a box that follows its object's transform. The
 * queries share one step: the local box is turned into a world-space oriented box, rebuilt on
 * every call.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace gz {

detail::WorldBox BoxCollider::worldBox() const {
  const Transform& t = transform();
  const Quat r = t.rotation();
  const Vec3 s = t.lossyScale();
  detail::WorldBox b;
  b.center = t.TransformPoint(center);
  b.axis[0] = r * Vec3::Right();
  b.axis[1] = r * Vec3::Up();
  b.axis[2] = r * Vec3::Forward();
  // The absolute value keeps half sizes non-negative under a mirroring scale: size 2 at scale -3
  // gives 3.
  b.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
            std::fabs(size.z * s.z) * 0.5f};
  return b;
}

// Sums each box axis's reach along the world axis: half sizes of 1 turned 45 degrees about z reach
// about 1.41 in x and y.
Bounds BoxCollider::bounds() const {
  const detail::WorldBox b = worldBox();
  Vec3 e;
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(b.axis[0][i]) * b.half.x + std::fabs(b.axis[1][i]) * b.half.y +
           std::fabs(b.axis[2][i]) * b.half.z;
  return {b.center, e};
}

Vec3 BoxCollider::ClosestPoint(Vec3 world_point) const {
  return detail::ClosestPointOnBox(worldBox(), world_point);
}

bool BoxCollider::RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const {
  float t;
  Vec3 n;
  if (!detail::RayBox(ray.origin, ray.direction, worldBox(), max_distance, t, n)) return false;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.distance = t;
  return true;
}

}  // namespace gz
