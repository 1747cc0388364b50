#pragma once
// The geometry under the colliders: world-space spheres and oriented boxes, ray tests and
// overlap tests between them. Plain functions on plain structs, so they are easy to check alone.

#include "engine/math/vec.h"

namespace gz::detail {

struct WorldSphere {
  Vec3 center;
  float radius = 0;
};

// An oriented box: centre, three unit axes (the object's right, up, forward) and half sizes.
struct WorldBox {
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half;
};

// ---- Points ------------------------------------------------------------------------------
// Nearest point of triangle (a, b, c) to p; u and v weigh b and c (a gets 1 - u - v).
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c, float& u, float& v);
// Nearest point of the box (its inside included) to p.
Vec3 ClosestPointOnBox(const WorldBox& box, Vec3 p);
Vec3 ClosestPointOnSphere(const WorldSphere& sphere, Vec3 p);

// ---- Rays (unit direction; a ray that starts inside a solid does not hit it) --------------
bool RaySphere(Vec3 origin, Vec3 dir, const WorldSphere& s, float max_t, float& t, Vec3& normal);
bool RayBox(Vec3 origin, Vec3 dir, const WorldBox& b, float max_t, float& t, Vec3& normal);

// ---- Overlaps (touching counts) ----------------------------------------------------------
bool SpheresOverlap(const WorldSphere& a, const WorldSphere& b);
bool SphereBoxOverlap(const WorldSphere& s, const WorldBox& b);
// Separating-axis test over the 15 axes of two oriented boxes.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b);

}  // namespace gz::detail
