#pragma once
// The pose of a mesh for one frame: blend shapes applied, then linear-blend skinning with up to
// four bones a vertex. What a skinned-mesh renderer draws and a collider on a moving face hits.
//
//   gz::PosedMesh pose;
//   gz::PoseMesh(*mesh, weights /* 0–100 per shape */, skin_matrices, pose);
//
// Skin matrices map mesh space to the posed space: for bone i,
//   target_from_world × bone_i.localToWorld × mesh.bindPoses()[i]
// (ComputeSkinMatrices does this). With no skin matrices only the blend shapes apply.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/media/bounds.h"
#include "engine/media/mesh.h"

namespace gz {

struct PosedMesh {
  std::vector<Vec3> positions;  // one per mesh vertex
  std::vector<Vec3> normals;    // unit length (or zero where the mesh had none)
  Bounds bounds;
  // Bumped each time the pose is recomputed; 0 until the first pose.
  uint64_t version = 0;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  bool IsEmpty() const { return positions.empty(); }
};

// ---- Posing ------------------------------------------------------------------------------
// Writes the pose of `mesh` into `out` (resized to the vertex count; no allocation once sized)
// and bumps out.version. Weights are on the 0–100 scale, one per blend shape (missing ones read
// as 0). A bone index outside `skin_matrices` counts as the identity.
void PoseMesh(const Mesh& mesh, std::span<const float> blend_weights,
              std::span<const Mat4> skin_matrices, PosedMesh& out);

// Fills `out` (one per bind pose) with target_from_world × bone_world[i] × bindPoses[i].
// A bind pose without a bone (`bone_world` shorter than the bind poses) gets the identity.
void ComputeSkinMatrices(const Mesh& mesh, std::span<const Mat4> bone_world,
                         const Mat4& target_from_world, std::vector<Mat4>& out);

}  // namespace gz
