/*
 * Builds, blends, measures and prints rotations held as quaternions. The builders go through
 * AngleAxis, a rotation matrix or a half-angle formula, and a limited turn runs from RotateTowards
 * through Slerp, which hands small angles to Lerp. Since q and -q are the same rotation, the
 * blends flip one input to take the shorter way, and Angle and == ignore the sign of the dot
 * product. The formulas expect unit input, so blended results are normalised again before they are
 * returned.
 */
#include "engine/math/quat.h"

#include <cmath>
#include <cstdio>

namespace gz {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  // Normalized() returns an exact zero vector for an axis that is too short, so comparing with 0
  // is enough to catch it.
  if (n.SqrLength() == 0.0f) return Identity();
  // The components hold the half angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float x_deg, float y_deg, float z_deg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(y_deg, Vec3::Up()) * AngleAxis(x_deg, Vec3::Right()) *
         AngleAxis(z_deg, Vec3::Forward());
}

namespace {
// Expects perpendicular unit axes. The branches solve first for a component that is large enough,
// because s is four times that component and divides the others. A half turn about y has the
// diagonal (-1, 1, -1) and trace -1, so the m11 branch runs with s = 4 and gives y = 1.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Columns of the rotation matrix are the rotated axes r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quat q;
  const float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.Normalized();
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  // A zero up vector lands here too. The 0.9 test picks a seed axis that cannot be parallel to f,
  // so the cross products below do not vanish.
  if (r.SqrLength() < 1e-12f) {
    // Up parallel to forward: any perpendicular right axis will do; keep it stable.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    r = Vec3::Cross(r, f);
  }
  r = r.Normalized();
  // f and r are perpendicular unit vectors, so u already has length 1.
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Vec3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  if (d < -0.999999f) {
    // Opposite directions leave no unique turning axis, so any perpendicular one serves. Right
    // fails as the seed when a lies along x, and then Up replaces it.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // This sum is the wanted quaternion scaled by twice the cosine of the half angle, so normalising
  // finishes the job without trigonometry. A zero input vector gives c = 0 and d = 0, hence the
  // identity.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near-equal rotations make sin(theta) almost zero, and the weights below divide by it.
  if (d > 0.9995f) return Lerp(a, b, t);
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(a, b));
  // Rounding can push the dot product just past 1, where acos returns NaN.
  if (d > 1.0f) d = 1.0f;
  return d > 0.9999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float max_degrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 in Slerp
  // and leaves `from` in place.
  return Slerp(from, to, std::fmin(1.0f, max_degrees / angle));
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries of q = qy * qx * qz; x comes from m12 = -sin(x).
  const Quat q = Normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float ex, ey, ez;
  // The entries used below all carry a factor cos(x), which vanishes at 90 degrees and would leave
  // atan2 with only rounding noise.
  if (std::fabs(m12) < 0.999999f) {
    ex = std::asin(-m12);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn into y.
    ex = m12 < 0 ? kPi / 2 : -kPi / 2;
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = rad * kRad2Deg;
    d = std::fmod(d, 360.0f);
    // asin and atan2 give negative angles: -90 becomes 270. A tiny negative angle plus 360 can
    // round to exactly 360, so the next test brings it back to 0.
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// For unit quaternions the limit corresponds to about 0.16 degrees between the two rotations.
bool Quat::operator==(Quat o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

std::string ToString(Quat q) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
  return buf;
}

std::string ToString(Vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.4f, %.4f)", v.x, v.y);
  return buf;
}
std::string ToString(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f)", v.x, v.y, v.z);
  return buf;
}
std::string ToString(Vec4 v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f, %.4f)", v.x, v.y, v.z, v.w);
  return buf;
}

}  // namespace gz
