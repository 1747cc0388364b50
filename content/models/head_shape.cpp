#include "content/models/head_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"

namespace grimzel {

namespace {

using gz::Vec2;
using gz::Vec3;
using models::SmoothStep;

constexpr float kFrontSquare = 0.94f;  // the front half fills this much of the disc's radius
constexpr float kQuarterPi = gz::kPi / 4.0f;

// The cheeks: soft round bumps, 1 on their axis and falling off with the angle from it (radians)
// over this width.
constexpr float kCheekWidth = 0.5f;

// A smooth function over [-1, 1], sampled at 4097 points and read back along straight lines
// between them: for the curves that every texel of the face's picture needs.
template <class T>
class LinearTable {
 public:
  template <class Function>
  explicit LinearTable(Function f) {
    for (int i = 0; i <= kSteps; ++i)
      values_[static_cast<size_t>(i)] = f(-1.0f + 2.0f * static_cast<float>(i) / kSteps);
  }
  T operator()(float x) const {
    const float at = (gz::Clamp(x, -1.0f, 1.0f) + 1.0f) * (0.5f * kSteps);
    const int i = std::min(static_cast<int>(at), kSteps - 1);
    const float f = at - static_cast<float>(i);
    const T a = values_[static_cast<size_t>(i)], b = values_[static_cast<size_t>(i) + 1];
    return a + (b - a) * f;
  }

 private:
  static constexpr int kSteps = 4096;
  std::array<T, kSteps + 1> values_;
};

// A cheek's bump as a function of the cosine of the angle from its axis: every texel of the
// face's picture and every step of FacePoint asks for two, and an arc cosine and an exponential
// each time cost more than all the rest of RadiusAlong. The curve is smooth in the cosine (the
// angle's square is), so the table stays within 2e-6 of it; through the cheeks' weight that
// moves the surface by under a millionth of its radius.
const LinearTable<float>& Bump() {
  static const LinearTable<float> table([](float c) {
    const float angle = std::acos(c);
    return std::exp(-(angle * angle) / (kCheekWidth * kCheekWidth));
  });
  return table;
}

// The cheeks' axes, low on the front either side of the mouth.
const Vec3 kCheekR = Vec3{0.62f, -0.36f, -0.7f}.Normalized();
const Vec3 kCheekL = Vec3{-0.62f, -0.36f, -0.7f}.Normalized();

// The cosine and sine of a quarter turn times t: the layout needs one pair per texel. The table
// stays within 2e-8 of the curves, below a float's own precision.
const LinearTable<Vec2>& QuarterTurn() {
  static const LinearTable<Vec2> table([](float t) {
    return Vec2{std::cos(kQuarterPi * t), std::sin(kQuarterPi * t)};
  });
  return table;
}

// The angle from the face's centre (degrees) of a point at `radius` from the disc's centre.
float GammaOfRadius(float radius) {
  return radius <= kFrontSquare ? radius / kFrontSquare * 90.0f
                                : 90.0f + (radius - kFrontSquare) / (1.0f - kFrontSquare) * 90.0f;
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

HeadShape::HeadShape(const HeadShapeDef& def)
    : def_(def),
      inverse_square_radii_{1.0f / (def.radii.x * def.radii.x), 1.0f / (def.radii.y * def.radii.y),
                            1.0f / (def.radii.z * def.radii.z)} {}

float HeadShape::RadiusAlong(Vec3 direction) const {
  return RadiusAlongUnit(direction.Normalized());
}

float HeadShape::RadiusAlongUnit(Vec3 d) const {
  const Vec3 r = inverse_square_radii_;
  const float ellipsoid = 1.0f / std::sqrt(d.x * d.x * r.x + d.y * d.y * r.y + d.z * d.z * r.z);
  // Round cheeks low on the front, either side of the mouth, and a fuller jaw under them: a
  // small child's face is widest below the eyes.
  const LinearTable<float>& bump = Bump();
  const float cheeks = def_.cheeks * (bump(Vec3::Dot(d, kCheekR)) + bump(Vec3::Dot(d, kCheekL)));
  const float jaw = def_.jaw * SmoothStep(-0.1f, -0.7f, d.y) * SmoothStep(0.5f, -0.4f, d.z);
  const float crown = def_.crown * SmoothStep(0.1f, 0.9f, d.y);
  return ellipsoid * (1.0f + cheeks + jaw + crown);
}

Vec3 HeadShape::SurfacePoint(Vec3 direction) const {
  const Vec3 d = direction.Normalized();
  return d * RadiusAlongUnit(d);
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
  // Walk in from the front along z: outside the head until the surface is crossed. `excess` is
  // how far a point of that line lies outside the surface (negative inside).
  auto excess = [&](float z) {
    const Vec3 p{xy.x, xy.y, z};
    return p.Length() - RadiusAlong(p);
  };
  float front = -2.0f * MaxRadius(), back = 0.0f;
  float front_excess = excess(front), back_excess = excess(back);
  if (back_excess >= 0.0f) {
    // Beyond the outline: the outline point in that direction.
    const Vec3 p = SurfacePoint({xy.x, xy.y, 0.0f});
    return p + Normal(p) * out;
  }
  // The surface lies between the bare ellipsoid and the ellipsoid grown by the most the
  // cheeks and jaw add: where the line crosses those two (when it does) makes a much narrower
  // bracket to start from.
  const Vec3 r = inverse_square_radii_;
  const float across = xy.x * xy.x * r.x + xy.y * xy.y * r.y;
  const float grown = 1.0f + 2.0f * def_.cheeks + def_.jaw + std::fmax(def_.crown, 0.0f);
  const float depth = 1.0f / std::sqrt(r.z);
  if (across < 1.0f) {
    const float inner = -depth * std::sqrt(1.0f - across);
    if (const float e = excess(inner); e < 0.0f && inner > front) back = inner, back_excess = e;
  }
  if (across < grown * grown) {
    const float outer = -depth * grown * std::sqrt(1.0f - across / (grown * grown));
    if (const float e = excess(outer); e > 0.0f && outer < back) front = outer, front_excess = e;
  }
  // False position, halving the weight of an end that stays put twice (the Illinois rule): the
  // surface is smooth along the line, so this closes in within a few steps, where halving the
  // bracket took some 24 of them, each a RadiusAlong.
  constexpr float kTolerance = 1e-6f;
  int kept = 0;  // which end the last step moved: +1 the front, -1 the back
  for (int i = 0; i < 40 && back - front > kTolerance; ++i) {
    float z = (front * back_excess - back * front_excess) / (back_excess - front_excess);
    if (!(z > front && z < back)) z = 0.5f * (front + back);
    const float e = excess(z);
    if (e > 0.0f) {
      front = z, front_excess = e;
      if (kept == 1) back_excess *= 0.5f;
      kept = 1;
    } else if (e < 0.0f) {
      back = z, back_excess = e;
      if (kept == -1) front_excess *= 0.5f;
      kept = -1;
    } else {
      front = back = z;
    }
  }
  const Vec3 p{xy.x, xy.y, 0.5f * (front + back)};
  return p + Normal(p) * out;
}

float HeadShape::MaxRadius() const {
  const float r = std::max({def_.radii.x, def_.radii.y, def_.radii.z});
  return r * (1.0f + 2.0f * def_.cheeks + def_.jaw + std::fmax(def_.crown, 0.0f));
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
  const float gamma = GammaOfRadius(radius);
  // The disc point's own direction around the centre stands in for the angle around it: the
  // same direction without an arc tangent and a second sine and cosine per texel.
  const float g = gamma * gz::kDeg2Rad;
  const float length = disc.Length();
  const Vec2 around = length > 0.0f ? disc / length : Vec2{1.0f, 0.0f};
  return {std::sin(g) * around.x, std::sin(g) * around.y, -std::cos(g)};
}

HeadShape::TexelDirections::TexelDirections(int size) {
  // One entry per texel index and one past the last, for the far edge of the last texel.
  const int n = std::max(size, 0) + 1;
  coord_.resize(static_cast<size_t>(n));
  sin_gamma_.resize(static_cast<size_t>(n));
  cos_gamma_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // As DirectionAt sees texel i's centre: uv, then the square's coordinate.
    const float uv = (static_cast<float>(i) + 0.5f) / static_cast<float>(size);
    const float s = uv * 2.0f - 1.0f;
    const float g = GammaOfRadius(std::min(std::fabs(s), 1.0f)) * gz::kDeg2Rad;
    coord_[static_cast<size_t>(i)] = s;
    sin_gamma_[static_cast<size_t>(i)] = std::sin(g);
    cos_gamma_[static_cast<size_t>(i)] = std::cos(g);
  }
}

Vec3 HeadShape::TexelDirections::At(int x, int y) const {
  // DirectionAt, taken apart: the square's larger coordinate alone sets the angle from the
  // face's centre (tabled per texel index), and the ratio of the two the direction around it.
  const float sx = coord_[static_cast<size_t>(x)], sy = coord_[static_cast<size_t>(y)];
  if (std::fabs(sx) < 1e-9f && std::fabs(sy) < 1e-9f) return {0.0f, 0.0f, -1.0f};
  Vec2 around;
  size_t major;
  if (std::fabs(sx) > std::fabs(sy)) {
    around = QuarterTurn()(sy / sx) * gz::Sign(sx);
    major = static_cast<size_t>(x);
  } else {
    const Vec2 q = QuarterTurn()(sx / sy);
    around = Vec2{q.y, q.x} * gz::Sign(sy);
    major = static_cast<size_t>(y);
  }
  const float sg = sin_gamma_[major];
  return {sg * around.x, sg * around.y, -cos_gamma_[major]};
}

}  // namespace grimzel
