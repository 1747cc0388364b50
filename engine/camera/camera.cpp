#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/detail/camera_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

namespace detail {
void CameraRegistry::Remove(Camera* camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}
}  // namespace detail

namespace {
bool IsUsable(const Camera& c) {
  return c.IsAlive() && c.enabled() && c.gameObject().activeInHierarchy();
}
}  // namespace

// ---- Finding cameras ---------------------------------------------------------------------

Camera* Camera::main(World& world) {
  auto* registry = world.FindSystem<detail::CameraRegistry>();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (IsUsable(*c) && c->gameObject().CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
  std::vector<Camera*> out;
  allCameras(world, out);
  return out;
}

void Camera::allCameras(World& world, std::vector<Camera*>& out) {
  out.clear();
  if (auto* registry = world.FindSystem<detail::CameraRegistry>())
    for (Camera* c : registry->cameras())
      if (IsUsable(*c)) out.push_back(c);
  // Stable: the registry is in attach order, which breaks ties between equal depths. An insertion
  // sort, since std::stable_sort takes a heap buffer and there are only a few cameras.
  for (auto it = out.begin(); it != out.end(); ++it)
    std::rotate(std::upper_bound(out.begin(), it, *it,
                                 [](const Camera* a, const Camera* b) { return a->depth < b->depth; }),
                it, it + 1);
}

void Camera::OnAttach() { world().GetSystem<detail::CameraRegistry>().Add(this); }

void Camera::OnDetach() {
  // FindSystem: a world being torn down must not grow a new system.
  if (auto* registry = world().FindSystem<detail::CameraRegistry>()) registry->Remove(this);
}

// ---- Target ------------------------------------------------------------------------------

void Camera::SetTargetSize(int width, int height) {
  if (width < 0 || height < 0) {
    Log::Warning("Camera.SetTargetSize: negative size " + std::to_string(width) + "x" +
                 std::to_string(height) + " on '" + name() + "'; the camera draws to the screen");
    width = height = 0;
  }
  target_width_ = width;
  target_height_ = height;
}

Vec2 Camera::targetSize() const {
  if (HasTarget()) return {static_cast<float>(target_width_), static_cast<float>(target_height_)};
  Input& in = world().input();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

Rect Camera::pixelRect() const {
  const Vec2 size = targetSize();
  // The viewport is clipped to the target, as GL would clip the drawing.
  const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
  return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x,
          std::max(0.0f, y1 - y0) * size.y};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// ---- Matrices ----------------------------------------------------------------------------

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return Mat4::TRS(t.position(), t.rotation(), Vec3::One());
}

Mat4 Camera::worldToCameraMatrix() const {
  // The inverse of a rigid motion, written out: rotation transposed, translation rotated back.
  const Transform& t = transform();
  const Quat inv = t.rotation().Inverse();
  Mat4 m = Mat4::Rotate(inv);
  const Vec3 tr = inv * -t.position();
  m(0, 3) = tr.x;
  m(1, 3) = tr.y;
  m(2, 3) = tr.z;
  return m;
}

Mat4 Camera::projectionMatrix() const {
  return orthographic ? Mat4::Orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                      : Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// ---- Conversions -------------------------------------------------------------------------
//
// Both projections are symmetric, so a view point maps to normalised device coordinates as
//   ndc.x = P00 * x / w,  ndc.y = P11 * y / w,  with w = z (perspective) or 1 (orthographic),
// and back as x = ndc.x * w / P00. The rigid move between world and view space and these two
// scalings are done in double, so a round trip loses only the rounding of its float ends.

namespace {
struct DVec3 {
  double x, y, z;
};
// Rotates v by the unit quaternion q (v' = v + 2w(q x v) + 2 q x (q x v)), in double.
DVec3 Rotate(Quat q, DVec3 v) {
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  const double tx = 2 * (qy * v.z - qz * v.y), ty = 2 * (qz * v.x - qx * v.z),
               tz = 2 * (qx * v.y - qy * v.x);
  return {v.x + qw * tx + (qy * tz - qz * ty), v.y + qw * ty + (qz * tx - qx * tz),
          v.z + qw * tz + (qx * ty - qy * tx)};
}
}  // namespace

Vec3 Camera::WorldToViewportPoint(Vec3 world_point) const {
  const Transform& t = transform();
  const Vec3 eye = t.position();
  const DVec3 v = Rotate(t.rotation().Normalized().Inverse(),
                         {double(world_point.x) - eye.x, double(world_point.y) - eye.y,
                          double(world_point.z) - eye.z});
  const Mat4 p = projectionMatrix();
  const double w = orthographic ? 1.0 : v.z;
  // A point in the camera's own plane has no perspective image; keep it finite.
  const double inv_w = std::fabs(w) > 1e-30 ? 1.0 / w : 0.0;
  const double nx = p(0, 0) * v.x * inv_w, ny = p(1, 1) * v.y * inv_w;
  return {static_cast<float>((nx + 1.0) * 0.5), static_cast<float>((ny + 1.0) * 0.5),
          static_cast<float>(v.z)};
}

Vec3 Camera::ViewportToViewPoint(Vec3 viewport) const {
  const Mat4 p = projectionMatrix();
  const double nx = viewport.x * 2.0 - 1.0, ny = viewport.y * 2.0 - 1.0;
  const double w = orthographic ? 1.0 : viewport.z;
  return {static_cast<float>(nx * w / p(0, 0)), static_cast<float>(ny * w / p(1, 1)), viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Transform& t = transform();
  const Mat4 p = projectionMatrix();
  const double nx = viewport.x * 2.0 - 1.0, ny = viewport.y * 2.0 - 1.0;
  const double w = orthographic ? 1.0 : viewport.z;
  const DVec3 r = Rotate(t.rotation().Normalized(), {nx * w / p(0, 0), ny * w / p(1, 1), double(viewport.z)});
  const Vec3 eye = t.position();
  return {static_cast<float>(r.x + eye.x), static_cast<float>(r.y + eye.y),
          static_cast<float>(r.z + eye.z)};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Rect r = pixelRect();
  const float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world_point) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world_point));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Mat4 to_world = cameraToWorldMatrix();
  const Vec3 on_near = ViewportToViewPoint({viewport.x, viewport.y, nearClipPlane});
  const Vec3 dir = orthographic ? Vec3::Forward() : on_near;
  return Ray(to_world.MultiplyPoint3x4(on_near), to_world.MultiplyVector(dir));
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace gz
