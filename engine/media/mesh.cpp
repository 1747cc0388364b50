/*
 * Stores a mesh's vertex streams, index buffer and blend shapes as callers replace them piece by
 * piece. Positions come first, since the other streams, triangle indices and shape offsets are
 * checked against their count. A stream of the wrong size is logged but still stored, whereas bad
 * triangles or shapes are refused and leave the mesh as it was. Successful changes raise version_,
 * so a consumer can tell that its copy is stale. Validate then checks streams, triangle indices
 * and bone indices together.
 */
#include "engine/media/mesh.h"

#include <string>

#include "engine/core/log.h"

namespace gz {

namespace {
// Rebuilds the runs from scratch, so runs supplied by a caller are discarded. Vertices {4, 5, 6,
// 9} give {vertex 4, entry 0, count 3} and {vertex 9, entry 3, count 1}.
void FindRuns(BlendShape& shape) {
  shape.runs.clear();
  for (uint32_t k = 0; k < shape.vertices.size(); ++k) {
    if (!shape.runs.empty()) {
      BlendShape::Run& r = shape.runs.back();
      // Only the directly following vertex extends a run. An unsorted list still gives correct
      // runs, just more and shorter ones.
      if (r.vertex + r.count == shape.vertices[k]) {
        ++r.count;
        continue;
      }
    }
    shape.runs.push_back({shape.vertices[k], k, 1});
  }
}

void WarnSize(const Mesh& m, const char* stream, size_t got) {
  Log::Warning("Mesh '" + m.name + "': " + stream + " has " + std::to_string(got) +
               " entries for " + std::to_string(m.vertexCount()) +
               " vertices; give one per vertex or none");
}
}  // namespace

// ---- Vertex streams ----------------------------------------------------------------------

void Mesh::SetVertices(std::vector<Vec3> positions) {
  // The other streams, the triangles and the bounds are not touched, so after a change of vertex
  // count they have to be set again.
  positions_ = std::move(positions);
  ++version_;
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  if (!normals.empty() && normals.size() != positions_.size()) WarnSize(*this, "normals", normals.size());
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
  if (!uv.empty() && uv.size() != positions_.size()) WarnSize(*this, "uv", uv.size());
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
  if (!colors.empty() && colors.size() != positions_.size()) WarnSize(*this, "colors", colors.size());
  colors_ = std::move(colors);
  ++version_;
}

// The version rises when the reference is handed out, before the caller writes. Writes through a
// kept reference need another call or MarkModified.
std::vector<Vec3>& Mesh::EditVertices() { ++version_; return positions_; }
std::vector<Vec3>& Mesh::EditNormals() { ++version_; return normals_; }
std::vector<Vec2>& Mesh::EditUVs() { ++version_; return uv_; }
std::vector<Color>& Mesh::EditColors() { ++version_; return colors_; }

// ---- Triangles ---------------------------------------------------------------------------

std::span<const uint32_t> Mesh::GetTriangles(int sub_mesh) const {
  if (sub_mesh < 0 || sub_mesh >= subMeshCount()) return {};
  const SubMesh& s = sub_meshes_[static_cast<size_t>(sub_mesh)];
  // The span views indices_ directly, so a later SetTriangles, SetSubMeshCount or Clear can
  // invalidate it.
  return std::span<const uint32_t>(indices_).subspan(static_cast<size_t>(s.indexStart),
                                                     static_cast<size_t>(s.indexCount));
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) count = 0;
  while (subMeshCount() > count) {
    // Sub-meshes fill indices_ back to back in order, so the last one owns the tail and removing
    // it shifts no other start. For the same reason a new sub-mesh starts, empty, at the end of
    // the buffer.
    const SubMesh last = sub_meshes_.back();
    indices_.erase(indices_.begin() + last.indexStart,
                   indices_.begin() + last.indexStart + last.indexCount);
    sub_meshes_.pop_back();
  }
  while (subMeshCount() < count) sub_meshes_.push_back({static_cast<int>(indices_.size()), 0});
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int sub_mesh) {
  if (sub_mesh < 0) {
    Log::Error("Mesh '" + name + "': SetTriangles on sub-mesh " + std::to_string(sub_mesh) +
               "; sub-meshes count from 0");
    return;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '" + name + "': " + std::to_string(indices.size()) +
               " triangle indices are not a multiple of 3; triangles left unchanged");
    return;
  }
  // Every index is checked before anything is modified, so a refused call leaves the old triangles
  // whole.
  for (uint32_t i : indices) {
    if (i >= positions_.size()) {
      Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " is out of range (" +
                 std::to_string(positions_.size()) + " vertices); set the vertices first");
      return;
    }
  }
  // Sub-meshes skipped over are created empty: index 2 on a new mesh also makes 0 and 1. Growing
  // comes before the reference below is taken, since it may reallocate sub_meshes_.
  if (sub_mesh >= subMeshCount()) SetSubMeshCount(sub_mesh + 1);
  SubMesh& s = sub_meshes_[static_cast<size_t>(sub_mesh)];
  const auto at = indices_.begin() + s.indexStart;
  indices_.erase(at, at + s.indexCount);
  // The erase invalidated the iterator, so the position is computed again from indexStart.
  indices_.insert(indices_.begin() + s.indexStart, indices.begin(), indices.end());
  // Later sub-meshes move by the change in length. If sub-mesh 0 goes from 6 to 12 indices, delta
  // is 6 and sub-mesh 1 starts at 12 instead of 6.
  const int delta = static_cast<int>(indices.size()) - s.indexCount;
  s.indexCount = static_cast<int>(indices.size());
  for (size_t k = static_cast<size_t>(sub_mesh) + 1; k < sub_meshes_.size(); ++k)
    sub_meshes_[k].indexStart += delta;
  ++version_;
}

// ---- Skinning ----------------------------------------------------------------------------

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  if (!weights.empty() && weights.size() != positions_.size())
    WarnSize(*this, "bone weights", weights.size());
  bone_weights_ = std::move(weights);
  ++version_;
}

void Mesh::SetBindPoses(std::vector<Mat4> bind_poses) {
  bind_poses_ = std::move(bind_poses);
  ++version_;
}

// ---- Blend shapes ------------------------------------------------------------------------

int Mesh::GetBlendShapeIndex(std::string_view shape_name) const {
  // Names are not required to be unique when shapes are added; the first match wins.
  for (size_t i = 0; i < blend_shapes_.size(); ++i)
    if (blend_shapes_[i].name == shape_name) return static_cast<int>(i);
  return -1;
}

int Mesh::AddBlendShape(std::string shape_name, std::span<const Vec3> delta_positions,
                        std::span<const Vec3> delta_normals) {
  if (delta_positions.size() != positions_.size() ||
      (!delta_normals.empty() && delta_normals.size() != positions_.size())) {
    Log::Error("Mesh '" + name + "': blend shape '" + shape_name +
               "' needs one offset per vertex (" + std::to_string(positions_.size()) + "), got " +
               std::to_string(delta_positions.size()) + "; shape not added");
    return -1;
  }
  BlendShape shape;
  shape.name = std::move(shape_name);
  for (size_t v = 0; v < delta_positions.size(); ++v) {
    const Vec3 dp = delta_positions[v];
    const Vec3 dn = delta_normals.empty() ? Vec3{} : delta_normals[v];
    // A vertex is dropped only if both offsets are exactly zero, so one whose normal alone changes
    // is kept. Walking v upwards leaves the list sorted, which gives FindRuns the longest
    // stretches.
    if (dp.x == 0 && dp.y == 0 && dp.z == 0 && dn.x == 0 && dn.y == 0 && dn.z == 0) continue;
    shape.vertices.push_back(static_cast<uint32_t>(v));
    shape.deltaPositions.push_back(dp);
    // Without normal offsets the list stays empty rather than filled with zeros, matching the
    // sparse form's rule of none or one per entry.
    if (!delta_normals.empty()) shape.deltaNormals.push_back(dn);
  }
  FindRuns(shape);
  blend_shapes_.push_back(std::move(shape));
  ++version_;
  return blendShapeCount() - 1;
}

int Mesh::AddBlendShape(BlendShape shape) {
  // The offset lists are parallel to the vertex list, not to the mesh, so their sizes are compared
  // with each other. An empty shape passes and gets no runs.
  const bool ok = shape.vertices.size() == shape.deltaPositions.size() &&
                  (shape.deltaNormals.empty() || shape.deltaNormals.size() == shape.vertices.size());
  bool in_range = true;
  for (uint32_t v : shape.vertices) in_range = in_range && v < positions_.size();
  if (!ok || !in_range) {
    Log::Error("Mesh '" + name + "': blend shape '" + shape.name +
               "' is malformed (vertex list and offsets disagree or point past the vertices); "
               "shape not added");
    return -1;
  }
  FindRuns(shape);
  blend_shapes_.push_back(std::move(shape));
  ++version_;
  return blendShapeCount() - 1;
}

void Mesh::ClearBlendShapes() {
  blend_shapes_.clear();
  ++version_;
}

// ---- Derived data ------------------------------------------------------------------------

void Mesh::RecalculateNormals() {
  std::vector<Vec3> n(positions_.size(), Vec3{});
  // Writing the bound as t + 2 < size keeps an empty buffer from wrapping below zero. Indices are
  // used unchecked here, so the positions must still cover them.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Unnormalised: the cross product's length is twice the area, which weights the average.
    const Vec3 face = Vec3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // Sums are kept per index, so vertices at the same place with different indices keep separate
    // normals and the edge stays hard. In the header's strip each triangle gives (0, 0, -1);
    // vertices 0 and 2, in both, sum to (0, 0, -2) before normalising.
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n) v = v.Normalized();
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  // Bounds are not refreshed by the position setters, so call this after moving vertices.
  bounds_ = Bounds::Around(positions_);
  ++version_;
}

// ---- Bookkeeping -------------------------------------------------------------------------

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  bone_weights_.clear();
  bind_poses_.clear();
  indices_.clear();
  sub_meshes_.clear();
  blend_shapes_.clear();
  bounds_ = {};
  // The version goes on counting instead of restarting, so a consumer that saw the old contents
  // notices the change. The name is kept.
  ++version_;
}

bool Mesh::Validate() const {
  const size_t n = positions_.size();
  // Logs and returns false in one step, so the checks below stop at the first problem.
  auto fail = [this](const std::string& what) {
    Log::Error("Mesh '" + name + "': " + what);
    return false;
  };
  if (!normals_.empty() && normals_.size() != n) return fail("normals do not match the vertices");
  if (!uv_.empty() && uv_.size() != n) return fail("uv do not match the vertices");
  if (!colors_.empty() && colors_.size() != n) return fail("colors do not match the vertices");
  if (!bone_weights_.empty() && bone_weights_.size() != n)
    return fail("bone weights do not match the vertices");
  for (uint32_t i : indices_)
    if (i >= n) return fail("a triangle index is out of range");
  // Slots with weight 0 are skipped, whatever bone they name. With 2 bind poses, bone 2 at weight
  // 0.5 fails, and with none a single non-zero weight fails.
  for (const BoneWeight& w : bone_weights_)
    for (int k = 0; k < 4; ++k)
      if (w.weight[static_cast<size_t>(k)] != 0 && w.bone[static_cast<size_t>(k)] >= bind_poses_.size())
        return fail("a bone weight names bone " + std::to_string(w.bone[static_cast<size_t>(k)]) +
                    " but there are " + std::to_string(bind_poses_.size()) + " bind poses");
  return true;
}

}  // namespace gz
