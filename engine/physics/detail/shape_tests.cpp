/*
 * Finds nearest points, ray hits and overlaps for world-space spheres, oriented boxes and
 * triangles. The functions keep no state. Box tests project onto the box's axes and compare with
 * its half sizes, so those axes must be unit length and perpendicular. The sphere-box overlap
 * reuses the closest-point clamp. A ray test writes its distance and normal only when it reports a
 * hit.
 */
#include "engine/physics/detail/shape_tests.h"

#include <cmath>
#include <limits>
#include <utility>

namespace gz::detail {

// ---- Points ------------------------------------------------------------------------------

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c, float& u, float& v) {
  // Voronoi regions of the corners, then the edges, then the face.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
  // Neither edge leaving a leads towards p, so the corner itself is nearest.
  if (d1 <= 0 && d2 <= 0) {
    u = v = 0;
    return a;
  }
  const Vec3 bp = p - b;
  const float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) {
    u = 1;
    v = 0;
    return b;
  }
  // vc is the unscaled weight of c; at zero or below, p lies on or beyond edge ab. With a at the
  // origin, b = (4,0,0), c = (0,4,0) and p = (1,-2,0), vc is -128 and w is 4 / 16, giving (1,0,0).
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const float w = d1 / (d1 - d3);
    u = w;
    v = 0;
    return a + ab * w;
  }
  const Vec3 cp = p - c;
  const float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) {
    u = 0;
    v = 1;
    return c;
  }
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const float w = d2 / (d2 - d6);
    u = 0;
    v = w;
    return a + ac * w;
  }
  const float va = d3 * d6 - d5 * d4;
  // The two differences are the projections along bc measured from b and from c; both non-negative
  // means p falls between the ends.
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    u = 1 - w;
    v = w;
    return b + (c - b) * w;
  }
  // p projects inside the face, so dividing by the sum turns the three values into weights that
  // add to 1.
  const float denom = 1.0f / (va + vb + vc);
  u = vb * denom;
  v = vc * denom;
  return a + ab * u + ac * v;
}

// Clamps the offset along each axis: 3 against a half size of 1 becomes 1, while a point inside
// keeps its offsets and comes back unchanged up to rounding.
Vec3 ClosestPointOnBox(const WorldBox& box, Vec3 p) {
  const Vec3 d = p - box.center;
  Vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    float dist = Vec3::Dot(d, box.axis[i]);
    if (dist > box.half[i]) dist = box.half[i];
    if (dist < -box.half[i]) dist = -box.half[i];
    q += box.axis[i] * dist;
  }
  return q;
}

Vec3 ClosestPointOnSphere(const WorldSphere& s, Vec3 p) {
  const Vec3 d = p - s.center;
  const float len = d.Length();
  // Also catches a point at the centre, which would otherwise divide by a zero length.
  if (len <= s.radius) return p;
  return s.center + d * (s.radius / len);
}

// ---- Rays --------------------------------------------------------------------------------

bool RaySphere(Vec3 o, Vec3 dir, const WorldSphere& s, float max_t, float& t, Vec3& normal) {
  const Vec3 m = o - s.center;
  const float c = Vec3::Dot(m, m) - s.radius * s.radius;
  if (c <= 0) return false;  // starts inside (or on) the sphere
  const float b = Vec3::Dot(m, dir);
  if (b > 0) return false;  // outside and pointing away
  // With a unit direction the quadratic reduces to b and c: starting 5 away and aiming at the
  // centre of a radius 1 sphere gives b = -5, c = 24, disc = 1 and a hit at 4.
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float hit = -b - std::sqrt(disc);
  // Written to fail on NaN as well: a sphere at no number must not be hit at no distance.
  if (!(hit <= max_t)) return false;
  // The nearer root can only dip below zero through rounding here, since c > 0 and b <= 0.
  t = hit < 0 ? 0 : hit;
  normal = s.radius > 0 ? (o + dir * t - s.center) / s.radius : -dir;
  return true;
}

// Intersects the ray's intervals within the three slabs. The latest entry gives the distance and
// the face normal; once it passes the earliest exit, the ray misses.
bool RayBox(Vec3 o, Vec3 dir, const WorldBox& b, float max_t, float& t, Vec3& normal) {
  const Vec3 d = o - b.center;
  float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
  int entry_axis = -1;
  float entry_sign = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float e = Vec3::Dot(d, b.axis[i]);   // origin along the axis
    const float f = Vec3::Dot(dir, b.axis[i]); // direction along the axis
    if (std::fabs(e) > b.half[i]) inside = false;
    // Nearly parallel to the slab: dividing by f would blow up, so only the origin's position
    // decides.
    if (std::fabs(f) < 1e-12f) {
      if (std::fabs(e) > b.half[i]) return false;  // parallel and outside this slab
      continue;
    }
    float t1 = (-b.half[i] - e) / f, t2 = (b.half[i] - e) / f;
    float sign = -1.0f;  // entering through the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      entry_axis = i;
      entry_sign = sign;
    }
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  // The inside flag also rejects a start exactly on a face, where tmin can be 0 and would pass the
  // range check.
  if (inside || entry_axis < 0 || !(tmin >= 0 && tmin <= max_t)) return false;  // NaN fails too
  t = tmin;
  normal = b.axis[entry_axis] * entry_sign;
  return true;
}

// ---- Overlaps ----------------------------------------------------------------------------

bool SpheresOverlap(const WorldSphere& a, const WorldSphere& b) {
  const float r = a.radius + b.radius;
  return (a.center - b.center).SqrLength() <= r * r;
}

bool SphereBoxOverlap(const WorldSphere& s, const WorldBox& b) {
  return (ClosestPointOnBox(b, s.center) - s.center).SqrLength() <= s.radius * s.radius;
}

bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
  // Ericson, Real-Time Collision Detection 4.4.1, with an epsilon so that parallel edges do not
  // make the cross-product axes degenerate.
  float r[3][3], abs_r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vec3::Dot(a.axis[i], b.axis[j]);
      abs_r[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  const Vec3 d = b.center - a.center;
  const float t[3] = {Vec3::Dot(d, a.axis[0]), Vec3::Dot(d, a.axis[1]), Vec3::Dot(d, a.axis[2])};
  const float ea[3] = {a.half.x, a.half.y, a.half.z};
  const float eb[3] = {b.half.x, b.half.y, b.half.z};
  // Axes of a: boxes of half size 0.5, aligned and 1.2 apart, are separated because 1.2 exceeds a
  // combined reach of about 1.
  for (int i = 0; i < 3; ++i) {
    const float ra = ea[i], rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j], rb = eb[j];
    // t is in a's frame, so r carries the offset onto b's axis j.
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
      const float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
      // Offset along the cross product of a's axis i and b's axis j. That axis is not normalised,
      // but its length scales both sides alike.
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace gz::detail
