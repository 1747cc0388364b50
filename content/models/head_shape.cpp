#include "content/models/head_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace grimzel {

namespace {

using gz::Vec2;
using gz::Vec3;

constexpr float kFrontSquare = 0.94f;  // the front half fills this much of the disc's radius
constexpr float kQuarterPi = gz::kPi / 4.0f;

// A soft round bump around an axis: 1 on it, falling off with the angle (radians) over `width`.
float Bump(Vec3 unit_dir, Vec3 unit_axis, float width) {
  const float c = gz::Clamp(Vec3::Dot(unit_dir, unit_axis), -1.0f, 1.0f);
  const float angle = std::acos(c);
  return std::exp(-(angle * angle) / (width * width));
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = gz::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// The area-keeping map between the unit disc and the square [-1, 1]^2 (concentric rings of the
// disc become the square's concentric outlines).
Vec2 DiscToSquare(Vec2 p) {
  const float r = p.Length();
  if (r < 1e-9f) return {};
  if (std::fabs(p.x) >= std::fabs(p.y)) {
    const float a = gz::Sign(p.x) * r;
    return {a, a * std::atan(p.y / p.x) / kQuarterPi};
  }
  const float b = gz::Sign(p.y) * r;
  return {b * std::atan(p.x / p.y) / kQuarterPi, b};
}

Vec2 SquareToDisc(Vec2 s) {
  if (std::fabs(s.x) < 1e-9f && std::fabs(s.y) < 1e-9f) return {};
  float r, phi;
  if (std::fabs(s.x) > std::fabs(s.y)) {
    r = s.x;
    phi = kQuarterPi * (s.y / s.x);
  } else {
    r = s.y;
    phi = gz::kPi / 2.0f - kQuarterPi * (s.x / s.y);
  }
  return {r * std::cos(phi), r * std::sin(phi)};
}

}  // namespace

HeadShape::HeadShape(const HeadShapeDef& def) : def_(def) {}

float HeadShape::RadiusAlong(Vec3 direction) const {
  const Vec3 d = direction.Normalized();
  const Vec3 r = def_.radii;
  const float inv = d.x * d.x / (r.x * r.x) + d.y * d.y / (r.y * r.y) + d.z * d.z / (r.z * r.z);
  const float ellipsoid = 1.0f / std::sqrt(inv);
  // Round cheeks low on the front, either side of the mouth, and a fuller jaw under them: a
  // small child's face is widest below the eyes.
  static const Vec3 kCheekR = Vec3{0.62f, -0.36f, -0.7f}.Normalized();
  static const Vec3 kCheekL = Vec3{-0.62f, -0.36f, -0.7f}.Normalized();
  const float cheeks = def_.cheeks * (Bump(d, kCheekR, 0.5f) + Bump(d, kCheekL, 0.5f));
  const float jaw = def_.jaw * SmoothStep(-0.1f, -0.7f, d.y) * SmoothStep(0.5f, -0.4f, d.z);
  return ellipsoid * (1.0f + cheeks + jaw);
}

Vec3 HeadShape::SurfacePoint(Vec3 direction) const {
  const Vec3 d = direction.Normalized();
  return d * RadiusAlong(d);
}

Vec3 HeadShape::Normal(Vec3 point) const {
  // The gradient of |p| / radius(p) - 1, which is zero on the surface and grows outwards.
  auto f = [this](Vec3 p) { return p.Length() / RadiusAlong(p); };
  const float h = 1e-3f;
  const Vec3 g{f(point + Vec3{h, 0, 0}) - f(point - Vec3{h, 0, 0}),
               f(point + Vec3{0, h, 0}) - f(point - Vec3{0, h, 0}),
               f(point + Vec3{0, 0, h}) - f(point - Vec3{0, 0, h})};
  const Vec3 n = g.Normalized();
  return n.SqrLength() > 0.0f ? n : point.Normalized();
}

Vec3 HeadShape::FacePoint(Vec2 xy, float out) const {
  // Walk in from the front along z: outside the head until the surface is crossed.
  auto inside = [this](Vec3 p) { return p.Length() < RadiusAlong(p); };
  float front = -2.0f * MaxRadius();
  float back = 0.0f;
  if (!inside({xy.x, xy.y, back})) {
    // Beyond the outline: the outline point in that direction.
    const Vec3 p = SurfacePoint({xy.x, xy.y, 0.0f});
    return p + Normal(p) * out;
  }
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (front + back);
    if (inside({xy.x, xy.y, mid}))
      back = mid;
    else
      front = mid;
  }
  const Vec3 p{xy.x, xy.y, 0.5f * (front + back)};
  return p + Normal(p) * out;
}

float HeadShape::MaxRadius() const {
  const float r = std::max({def_.radii.x, def_.radii.y, def_.radii.z});
  return r * (1.0f + 2.0f * def_.cheeks + def_.jaw);
}

float HeadShape::AngleFromFront(Vec3 direction) { return Vec3::Angle(direction, Vec3::Back()); }

Vec2 HeadShape::TextureCoord(Vec3 direction) {
  const Vec3 d = direction.Normalized();
  const float gamma = AngleFromFront(d);  // degrees
  const float radius = gamma <= 90.0f
                           ? kFrontSquare * gamma / 90.0f
                           : kFrontSquare + (1.0f - kFrontSquare) * (gamma - 90.0f) / 90.0f;
  const float around = std::atan2(d.y, d.x);
  const Vec2 square = DiscToSquare({radius * std::cos(around), radius * std::sin(around)});
  return {gz::Clamp01(0.5f + 0.5f * square.x), gz::Clamp01(0.5f + 0.5f * square.y)};
}

Vec3 HeadShape::DirectionAt(Vec2 uv) {
  const Vec2 disc = SquareToDisc({uv.x * 2.0f - 1.0f, uv.y * 2.0f - 1.0f});
  const float radius = std::min(disc.Length(), 1.0f);
  const float gamma = radius <= kFrontSquare
                          ? radius / kFrontSquare * 90.0f
                          : 90.0f + (radius - kFrontSquare) / (1.0f - kFrontSquare) * 90.0f;
  const float around = std::atan2(disc.y, disc.x);
  const float g = gamma * gz::kDeg2Rad;
  return {std::sin(g) * std::cos(around), std::sin(g) * std::sin(around), -std::cos(g)};
}

}  // namespace grimzel
