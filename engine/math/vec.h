/*
 * Provides small value types for vector arithmetic, with the geometric helpers that the rotation
 * code builds on. Operators return new values, while the compound assignments change the vector in
 * place. Helpers that divide by a length check for a tiny one first and return a fixed result
 * instead of NaN. Equality is approximate throughout, so it is not transitive and does not suit
 * hashing or ordering.
 */
#pragma once
// Vectors of two, three and four floats. `==` is the engine's vector equality: distance below 1e-5.

#include <cmath>
#include <string>

#include "engine/math/mathf.h"

namespace gz {

// The comparisons square this and so avoid a square root. From a magnitude of 128 up, neighbouring
// floats lie further apart than this, so equality there amounts to an exact match.
inline constexpr float kVectorEqualityDistance = 1e-5f;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Nothing checks s here: dividing by zero gives infinities or NaN, so callers test the length
  // beforehand.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // An index other than 0 selects y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    const float l = Length();
    // A vector no longer than 1e-5 becomes exactly zero, which callers can test for with
    // SqrLength() == 0.
    return l > 1e-5f ? *this / l : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is clamped, so the result stays between a and b.
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
  static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Signed angle in degrees from a to b, counter-clockwise positive.
  static float SignedAngle(Vec2 a, Vec2 b) {
    // atan2 needs only the ratio of its arguments, so a and b may have any length. From (1, 0) to
    // (0, 1) it gives 90, and the other way round -90.
    return std::atan2(a.x * b.y - a.y * b.x, Dot(a, b)) * kRad2Deg;
  }

  bool operator==(Vec2 o) const { return (*this - o).SqrLength() < kVectorEqualityDistance * kVectorEqualityDistance; }
  bool operator!=(Vec2 o) const { return !(*this == o); }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 passed where a Vec3 is expected converts silently with z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Any index other than 0 and 1 selects z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr Vec2 xy() const { return {x, y}; }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    const float l = Length();
    return l > 1e-5f ? *this / l : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Right, Up) is Forward and Cross(Up, Forward)
  // is Right. LookRotation relies on this to build its axes.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
  // Values of t outside 0 to 1 extrapolate: 1.5 goes half the distance beyond b.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // When one component is NaN, fmin returns the other one; fmax does the same in Max.
  static Vec3 Min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vec3 Max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float l = d.Length();
    // Returning the target itself prevents overshoot and lands on it exactly. With a step of 3
    // towards x = 10, 0 becomes 3 and 9 becomes 10. The zero test matters for a negative step,
    // where the first test fails and the division by l would follow.
    if (l <= max_delta || l == 0.0f) return target;
    return current + d / l * max_delta;
  }
  static Vec3 Project(Vec3 v, Vec3 normal) {
    float sq = normal.SqrLength();
    // Dividing by the squared length means normal need not be a unit vector. Projecting (3, 4, 0)
    // on (0, 2, 0) gives 8 / 4 = 2 times the normal, or (0, 4, 0).
    return sq < 1e-12f ? Vec3{} : normal * (Dot(v, normal) / sq);
  }
  // Unsigned angle between two directions, in degrees.
  static float Angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.SqrLength() * b.SqrLength());
    if (d < 1e-15f) return 0.0f;
    // Rounding can carry the cosine slightly outside -1 to 1, where acos gives NaN, hence the
    // clamp.
    return std::acos(Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }

  bool operator==(Vec3 o) const { return (*this - o).SqrLength() < kVectorEqualityDistance * kVectorEqualityDistance; }
  bool operator!=(Vec3 o) const { return !(*this == o); }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// The fourth component is an ordinary one: it counts in the length, the dot product and equality,
// and it starts at 0.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  // Drops w without dividing by it, so a projected point needs that division done separately.
  constexpr Vec3 xyz() const { return {x, y, z}; }
  constexpr float SqrLength() const { return x * x + y * y + z * z + w * w; }
  static constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  bool operator==(Vec4 o) const { return (*this - o).SqrLength() < kVectorEqualityDistance * kVectorEqualityDistance; }
  bool operator!=(Vec4 o) const { return !(*this == o); }
};

// The text has four decimals, so vectors that compare unequal can print alike: 0.00002 shows as
// 0.0000.
std::string ToString(Vec2 v);
std::string ToString(Vec3 v);
std::string ToString(Vec4 v);

}  // namespace gz
