#pragma once
// What a ray cast reports about the surface it met.

#include "engine/math/vec.h"

namespace gz {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The pointers stay valid for the rest of the frame (destroys wait for its end); keep a Ref to
// hold on to the object longer.
struct RaycastHit {
  Vec3 point;           // world point of the hit
  Vec3 normal;          // unit world normal of the surface, facing the ray
  float distance = 0;   // from the ray's origin, world units
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  // Mesh colliders only (zero for spheres and boxes):
  Vec2 textureCoord;            // interpolated from the mesh's uv at the hit
  Vec3 barycentricCoordinate;   // weights of the triangle's three corners
  int triangleIndex = -1;       // index into the mesh's triangles, counted in triples

  Transform* transform() const;
  // The body that carries the collider (on its object or a parent), or nullptr.
  Rigidbody* rigidbody() const;
};

}  // namespace gz
