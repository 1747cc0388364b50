/*
 * Answers bounds, closest-point and ray queries for a ball collider. Each starts from worldSphere,
 * which reads the transform afresh, so a moved object needs no update here.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace gz {

detail::WorldSphere SphereCollider::worldSphere() const {
  const Transform& t = transform();
  const Vec3 s = t.lossyScale();
  // Absolute values keep mirrored objects valid: scale (-3, 1, 2) with radius 0.5 gives a world
  // radius of 1.5.
  const float scale = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
  return {t.TransformPoint(center), std::fabs(radius) * scale};
}

Bounds SphereCollider::bounds() const {
  const detail::WorldSphere s = worldSphere();
  return {s.center, {s.radius, s.radius, s.radius}};
}

Vec3 SphereCollider::ClosestPoint(Vec3 world_point) const {
  return detail::ClosestPointOnSphere(worldSphere(), world_point);
}

bool SphereCollider::RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const {
  float t;
  Vec3 n;
  // A miss returns before hit is touched.
  if (!detail::RaySphere(ray.origin, ray.direction, worldSphere(), max_distance, t, n)) return false;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.distance = t;
  return true;
}

}  // namespace gz
