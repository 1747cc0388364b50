/*
 * Converts between screen pixels, points on a UI rectangle's plane and world points. The
 * screen-to-rectangle queries refresh the layout, build a ray from the camera or the bare pixel,
 * and intersect it with the rectangle's local z = 0 plane. They write their output only on
 * success, and the containment test is built on the local-point query.
 */
#include "engine/ui/rect_utility.h"

#include <cmath>

#include "engine/ui/detail/affine.h"

namespace gz {

ScreenRay ScreenPointToRay(const Camera* camera, Vec2 screen_point) {
  if (camera) return {camera->ScreenPointToRay({screen_point.x, screen_point.y, 0.0f}), false};
  return {Ray({screen_point.x, screen_point.y, 0.0f}, {0.0f, 0.0f, 1.0f}), true};
}

bool RayToLocalPoint(const Transform& transform, const ScreenRay& ray, Vec3& local) {
  Mat4 inverse;
  if (!detail::AffineInverse(transform.localToWorldMatrix(), inverse)) return false;
  const Vec3 o = inverse.MultiplyPoint3x4(ray.ray.origin);
  const Vec3 d = inverse.MultiplyVector(ray.ray.direction);
  if (std::fabs(d.z) < 1e-12f) return false;  // runs along the plane
  // Solves o.z + t * d.z = 0 in local space: an origin at z = -10 with a direction z of 2 gives t
  // = 5.
  const float t = -o.z / d.z;
  if (t < 0.0f && !ray.both_ways) return false;  // the plane is behind the camera
  local = {o.x + d.x * t, o.y + d.y * t, 0.0f};
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen_point,
                                        const Camera* camera, Vec2& local) {
  // The ray test reads the Transform's matrix, so a changed parent rectangle must be adopted first
  // or the point is computed against the old pose.
  rect.RefreshLayout();
  Vec3 p;
  if (!RayToLocalPoint(rect.transform(), ScreenPointToRay(camera, screen_point), p)) return false;
  local = p.xy();
  return true;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen_point,
                                        const Camera* camera, Vec3& world) {
  rect.RefreshLayout();
  Vec3 p;
  if (!RayToLocalPoint(rect.transform(), ScreenPointToRay(camera, screen_point), p)) return false;
  world = rect.transform().TransformPoint(p);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen_point,
                                  const Camera* camera) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, camera, local)) return false;
  // Both the point and rect() have the pivot as their origin, so they compare without an offset.
  return rect.rect().ContainsClosed(local);
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world).xy();
}

}  // namespace gz
