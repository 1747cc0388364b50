#pragma once
// Mesh: the geometry renderers draw and mesh colliders hit. Vertex streams (positions, normals,
// texture coordinates, colours, bone weights) run in parallel, one entry per vertex; triangles
// are index triples grouped into sub-meshes, one material each.
//
// Conventions:
//   - Front faces are wound clockwise seen from the front (left-handed, like the rest of the
//     engine), so the front normal of triangle (a, b, c) is Cross(b - a, c - a).
//   - Texture coordinates have their origin at the bottom-left, as images and canvases do.
//   - Every change bumps version(): renderers re-upload and colliders rebuild when it moves.
//   - A blend shape is kept sparse (only vertices it moves), so evaluating one that touches the
//     mouth does not walk the whole head.
//
//   auto mesh = std::make_shared<gz::Mesh>("Strip");
//   mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
//   mesh->SetTriangles({0, 1, 2, 0, 2, 3});
//   mesh->RecalculateNormals();
//   mesh->RecalculateBounds();

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "engine/media/bounds.h"

namespace gz {

// Up to four bones moving one vertex. Weights of a skinned vertex should sum to 1; unused
// slots carry weight 0.
struct BoneWeight {
  std::array<uint16_t, 4> bone{0, 0, 0, 0};
  std::array<float, 4> weight{0, 0, 0, 0};

  static BoneWeight Single(int bone) { return {{static_cast<uint16_t>(bone), 0, 0, 0}, {1, 0, 0, 0}}; }
  static BoneWeight Two(int a, float wa, int b, float wb) {
    return {{static_cast<uint16_t>(a), static_cast<uint16_t>(b), 0, 0}, {wa, wb, 0, 0}};
  }
};

// A range of the index buffer drawn with one material.
struct SubMesh {
  int indexStart = 0;
  int indexCount = 0;  // a multiple of 3
};

// A named shape the face can take: offsets added to the rest pose, scaled by a weight
// (0–100, the game's scale: 100 is the full offset). Sparse: `vertices[k]` moves by
// `deltaPositions[k]` (and its normal by `deltaNormals[k]`).
struct BlendShape {
  std::string name;
  std::vector<uint32_t> vertices;
  std::vector<Vec3> deltaPositions;
  std::vector<Vec3> deltaNormals;  // empty, or one per entry of `vertices`

  // Stretches of consecutive vertices (filled by the mesh when the shape is added): a face
  // shape moves whole regions, and a stretch is applied as one vectorised pass.
  struct Run {
    uint32_t vertex = 0;  // first vertex of the stretch
    uint32_t entry = 0;   // its index into `vertices` and the offsets
    uint32_t count = 0;
  };
  std::vector<Run> runs;
};

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name(std::move(name)) {}

  std::string name;

  // ---- Vertex streams ------------------------------------------------------------------
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  const std::vector<Vec3>& vertices() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Positions set the vertex count; the other streams are empty or one entry per vertex.
  void SetVertices(std::vector<Vec3> positions);
  void SetNormals(std::vector<Vec3> normals);
  void SetUVs(std::vector<Vec2> uv);
  void SetColors(std::vector<Color> colors);
  // In-place edits: each call bumps the version, so call it for every batch of edits.
  std::vector<Vec3>& EditVertices();
  std::vector<Vec3>& EditNormals();
  std::vector<Vec2>& EditUVs();
  std::vector<Color>& EditColors();

  // ---- Triangles and sub-meshes --------------------------------------------------------
  int subMeshCount() const { return static_cast<int>(sub_meshes_.size()); }
  const SubMesh& subMesh(int index) const { return sub_meshes_.at(static_cast<size_t>(index)); }
  // All indices of all sub-meshes, sub-mesh 0 first.
  const std::vector<uint32_t>& triangles() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  std::span<const uint32_t> GetTriangles(int sub_mesh) const;
  // Replaces one sub-mesh's triangles (growing the sub-mesh count as needed). Logs and does
  // nothing when the count is not a multiple of 3 or an index is out of range.
  void SetTriangles(std::vector<uint32_t> indices, int sub_mesh = 0);
  void SetSubMeshCount(int count);

  // ---- Skinning ------------------------------------------------------------------------
  const std::vector<BoneWeight>& boneWeights() const { return bone_weights_; }
  // One per vertex, or empty for a mesh that no bone moves.
  void SetBoneWeights(std::vector<BoneWeight> weights);
  // Per bone: the inverse of the bone's matrix relative to the mesh at bind time.
  const std::vector<Mat4>& bindPoses() const { return bind_poses_; }
  void SetBindPoses(std::vector<Mat4> bind_poses);
  bool IsSkinned() const { return !bone_weights_.empty() && !bind_poses_.empty(); }

  // ---- Blend shapes --------------------------------------------------------------------
  int blendShapeCount() const { return static_cast<int>(blend_shapes_.size()); }
  const BlendShape& blendShape(int index) const { return blend_shapes_.at(static_cast<size_t>(index)); }
  const std::vector<BlendShape>& blendShapes() const { return blend_shapes_; }
  // Index of the shape with exactly this name, or -1.
  int GetBlendShapeIndex(std::string_view name) const;
  const std::string& GetBlendShapeName(int index) const { return blendShape(index).name; }
  // Adds a shape from dense per-vertex offsets (one per vertex; normals may be empty); vertices
  // that do not move are dropped. Returns the new index, or -1 (logged) on a size mismatch.
  int AddBlendShape(std::string name, std::span<const Vec3> delta_positions,
                    std::span<const Vec3> delta_normals = {});
  // Adds an already sparse shape. Returns the new index, or -1 (logged) when it is malformed.
  int AddBlendShape(BlendShape shape);
  void ClearBlendShapes();

  // ---- Derived data --------------------------------------------------------------------
  // Smooth normals from the triangles, area-weighted (vertices shared by triangles average).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }

  // ---- Bookkeeping ---------------------------------------------------------------------
  // Bumped on every change; 0 is never a valid version, so a consumer can start at 0.
  uint64_t version() const { return version_; }
  void MarkModified() { ++version_; }
  // Empties every stream, triangle and shape.
  void Clear();
  // Streams agree in size and every index is in range; logs the first problem found.
  bool Validate() const;

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> bone_weights_;
  std::vector<Mat4> bind_poses_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> sub_meshes_;
  std::vector<BlendShape> blend_shapes_;
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace gz
