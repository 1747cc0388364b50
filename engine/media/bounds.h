#pragma once
// An axis-aligned box by centre and half size: what meshes, posed meshes and renderers report
// so cameras can cull and colliders can size themselves.

#include <limits>

#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace gz {

struct Bounds {
  Vec3 center{};
  Vec3 extents{};  // half the size along each axis

  // ---- Making --------------------------------------------------------------------------
  static Bounds MinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  // The box around a set of points; an empty set gives a zero box at the origin.
  template <class Points>
  static Bounds Around(const Points& points) {
    if (points.empty()) return {};
    // Plain comparisons, not Vec3::Min: std::fmin's NaN rules keep it from being inlined, which
    // costs a posed head more than its skinning.
    Vec3 mn = points[0], mx = points[0];
    for (const Vec3& p : points) {
      mn.x = p.x < mn.x ? p.x : mn.x;
      mn.y = p.y < mn.y ? p.y : mn.y;
      mn.z = p.z < mn.z ? p.z : mn.z;
      mx.x = p.x > mx.x ? p.x : mx.x;
      mx.y = p.y > mx.y ? p.y : mx.y;
      mx.z = p.z > mx.z ? p.z : mx.z;
    }
    return MinMax(mn, mx);
  }

  // ---- Shape ---------------------------------------------------------------------------
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const {
    const Vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }

  // ---- Growing -------------------------------------------------------------------------
  void Encapsulate(Vec3 p) { *this = MinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
  void Encapsulate(const Bounds& o) { *this = MinMax(Vec3::Min(Min(), o.Min()), Vec3::Max(Max(), o.Max())); }
  void Expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }

  // The box around this one after an affine transform (a world box from a local one).
  Bounds Transformed(const Mat4& m) const {
    const Vec3 c = m.MultiplyPoint3x4(center);
    Vec3 e{};
    for (int row = 0; row < 3; ++row)
      e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
               std::fabs(m(row, 2)) * extents.z;
    return {c, e};
  }

  bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace gz
