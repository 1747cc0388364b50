#include "engine/media/posed_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace gz {

namespace {

// Four floats in one register (SSE on the desktop, NEON on phones), through the compiler's
// vector extension so one source serves both.
typedef float Float4 __attribute__((vector_size(16)));

// A skin matrix's affine part as four columns (x, y, z, translation), the last lane unused: a
// vertex's bone blend is then four multiply-adds a bone, and its transform three.
struct Columns {
  Float4 c[4];
};

Columns ToColumns(const Mat4& m) {
  Columns a;
  for (int col = 0; col < 4; ++col) a.c[col] = Float4{m(0, col), m(1, col), m(2, col), 0.0f};
  return a;
}

// dst[k] += src[k] × w over a stretch of floats: the compiler turns it into vector code.
inline void AddScaled(float* __restrict dst, const float* __restrict src, size_t count, float w) {
  for (size_t k = 0; k < count; ++k) dst[k] += src[k] * w;
}

void ApplyBlendShapes(const Mesh& mesh, std::span<const float> weights, Vec3* pos, Vec3* nrm,
                      uint32_t vertex_count, bool& normals_moved) {
  const int count = std::min<int>(mesh.blendShapeCount(), static_cast<int>(weights.size()));
  for (int s = 0; s < count; ++s) {
    const float w = weights[static_cast<size_t>(s)] * 0.01f;  // the game's 0–100 scale
    if (w == 0.0f) continue;
    const BlendShape& shape = mesh.blendShape(s);
    const bool with_normals = nrm && !shape.deltaNormals.empty();
    for (const BlendShape::Run& run : shape.runs) {
      // A shape made for more vertices than the mesh now has (its vertices were cut after the
      // shape was added) moves only the ones that are left.
      if (run.vertex >= vertex_count) continue;
      const uint32_t moved = std::min(run.count, vertex_count - run.vertex);
      AddScaled(&pos[run.vertex].x, &shape.deltaPositions[run.entry].x, moved * 3u, w);
      if (with_normals)
        AddScaled(&nrm[run.vertex].x, &shape.deltaNormals[run.entry].x, moved * 3u, w);
    }
    normals_moved = normals_moved || with_normals;
  }
}

// 1 / sqrt(x) to about 5e-6 relative (a bit-level first guess and two Newton steps): a square
// root and a division per vertex were half the cost of posing a head. Zero stays finite, so a
// zero normal stays zero.
inline float InverseSqrt(float x) {
  float y = std::bit_cast<float>(0x5f375a86u - (std::bit_cast<uint32_t>(x) >> 1));
  y *= 1.5f - 0.5f * x * y * y;
  y *= 1.5f - 0.5f * x * y * y;
  return y;
}

void NormalizeAll(Vec3* __restrict v, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const float inv = InverseSqrt(v[i].x * v[i].x + v[i].y * v[i].y + v[i].z * v[i].z);
    v[i].x *= inv;
    v[i].y *= inv;
    v[i].z *= inv;
  }
}

}  // namespace

void PoseMesh(const Mesh& mesh, std::span<const float> blend_weights,
              std::span<const Mat4> skin_matrices, PosedMesh& out) {
  const size_t n = static_cast<size_t>(mesh.vertexCount());
  const bool has_normals = mesh.normals().size() == n && n > 0;
  out.positions.resize(n);
  out.normals.resize(has_normals ? n : 0);
  Vec3* __restrict pos = out.positions.data();
  Vec3* __restrict nrm = has_normals ? out.normals.data() : nullptr;
  if (n > 0) {
    std::memcpy(static_cast<void*>(pos), mesh.vertices().data(), n * sizeof(Vec3));
    if (nrm) std::memcpy(static_cast<void*>(nrm), mesh.normals().data(), n * sizeof(Vec3));
  }

  bool normals_moved = false;
  ApplyBlendShapes(mesh, blend_weights, pos, nrm, static_cast<uint32_t>(n), normals_moved);

  const bool skin = !skin_matrices.empty() && mesh.boneWeights().size() == n && n > 0;
  if (!skin) {
    if (nrm && normals_moved) NormalizeAll(nrm, n);
    out.bounds = Bounds::Around(out.positions);
    ++out.version;
    return;
  }

  // One extra identity at the end stands in for bones the matrices do not cover.
  thread_local std::vector<Columns> mats;
  mats.resize(skin_matrices.size() + 1);
  for (size_t i = 0; i < skin_matrices.size(); ++i) mats[i] = ToColumns(skin_matrices[i]);
  mats.back() = ToColumns(Mat4::Identity());
  const uint32_t last = static_cast<uint32_t>(skin_matrices.size());
  const Columns* __restrict m = mats.data();
  const BoneWeight* __restrict bw = mesh.boneWeights().data();

  Float4 mn = {1e30f, 1e30f, 1e30f, 0.0f}, mx = {-1e30f, -1e30f, -1e30f, 0.0f};
  for (size_t v = 0; v < n; ++v) {
    const BoneWeight& w = bw[v];
    const Columns& a0 = m[std::min<uint32_t>(w.bone[0], last)];
    Float4 c0, c1, c2, c3;
    if (w.weight[1] == 0.0f && w.weight[0] == 1.0f) {
      // Most of a head follows one bone fully: no blend to do.
      c0 = a0.c[0], c1 = a0.c[1], c2 = a0.c[2], c3 = a0.c[3];
    } else {
      const float w0 = w.weight[0];
      c0 = a0.c[0] * w0, c1 = a0.c[1] * w0, c2 = a0.c[2] * w0, c3 = a0.c[3] * w0;
      for (size_t s = 1; s < 4; ++s) {
        const float ws = w.weight[s];
        if (ws == 0.0f) continue;
        const Columns& as = m[std::min<uint32_t>(w.bone[s], last)];
        c0 += as.c[0] * ws;
        c1 += as.c[1] * ws;
        c2 += as.c[2] * ws;
        c3 += as.c[3] * ws;
      }
    }
    const Vec3 p = pos[v];
    const Float4 q = c0 * p.x + c1 * p.y + c2 * p.z + c3;
    pos[v] = {q[0], q[1], q[2]};
    mn = q < mn ? q : mn;
    mx = q > mx ? q : mx;
    if (nrm) {
      // The blended matrix's linear part, not its inverse transpose: bones scale uniformly, and
      // the renormalisation absorbs the rest.
      const Vec3 o = nrm[v];
      const Float4 r = c0 * o.x + c1 * o.y + c2 * o.z;
      nrm[v] = {r[0], r[1], r[2]};
    }
  }
  // Normalised in a pass of their own: the compiler vectorises it, which it cannot do inside
  // the skinning loop, and the long multiply chain no longer stalls each vertex.
  if (nrm) NormalizeAll(nrm, n);
  out.bounds = Bounds::MinMax({mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]});
  ++out.version;
}

void ComputeSkinMatrices(const Mesh& mesh, std::span<const Mat4> bone_world,
                         const Mat4& target_from_world, std::vector<Mat4>& out) {
  const auto& bind = mesh.bindPoses();
  out.resize(bind.size());
  for (size_t i = 0; i < bind.size(); ++i)
    out[i] = i < bone_world.size() ? target_from_world * bone_world[i] * bind[i] : Mat4::Identity();
}

}  // namespace gz
