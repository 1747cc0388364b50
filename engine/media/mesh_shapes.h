#pragma once
// Procedural meshes that content builds its models from. All are centred on the origin with
// smooth normals and texture coordinates that wrap once around (u) and run bottom to top (v).
//
//   auto head = gz::CreateSphereMesh({.radius = 1.0f, .segments = 48, .rings = 32});

#include <memory>

#include "engine/media/mesh.h"

namespace gz {

struct SphereMeshDef {
  float radius = 0.5f;
  int segments = 24;  // around the y axis
  int rings = 16;     // from pole to pole
};

struct BoxMeshDef {
  Vec3 size{1, 1, 1};
};

struct QuadMeshDef {
  Vec2 size{1, 1};  // in the xy plane, facing -z (towards a camera that looks along +z)
  int columns = 1;  // subdivisions, for meshes that bend (blend shapes, skinning)
  int rows = 1;
};

struct CylinderMeshDef {
  float radius = 0.5f;
  float height = 2.0f;  // along y
  int segments = 24;
  int height_segments = 1;
  bool caps = true;
};

struct CapsuleMeshDef {
  float radius = 0.5f;
  float height = 2.0f;  // along y, tip to tip (at least 2 × radius)
  int segments = 24;
  int cap_rings = 8;  // rings per hemisphere
};

// ---- Making ------------------------------------------------------------------------------
std::shared_ptr<Mesh> CreateSphereMesh(const SphereMeshDef& def = {});
// Twenty-four vertices: each face has its own normals and the full texture.
std::shared_ptr<Mesh> CreateBoxMesh(const BoxMeshDef& def = {});
std::shared_ptr<Mesh> CreateQuadMesh(const QuadMeshDef& def = {});
std::shared_ptr<Mesh> CreateCylinderMesh(const CylinderMeshDef& def = {});
std::shared_ptr<Mesh> CreateCapsuleMesh(const CapsuleMeshDef& def = {});

}  // namespace gz
