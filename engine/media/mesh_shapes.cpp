#include "engine/media/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace gz {

namespace {

struct Builder {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;

  uint32_t Add(Vec3 pos, Vec3 normal, Vec2 t) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // A grid of (cols + 1) × (rows + 1) vertices made by `at(i, j)`, which adds one vertex.
  template <class At>
  void Grid(int cols, int rows, At at) {
    const uint32_t base = static_cast<uint32_t>(p.size());
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= cols; ++i) at(i, j);
    const uint32_t stride = static_cast<uint32_t>(cols + 1);
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
        const uint32_t b = a + stride, c = a + stride + 1, d = a + 1;
        Tri(a, b, c);
        Tri(a, c, d);
      }
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    // Which way a grid winds depends on how its parameters run; the intended outward normals
    // decide it, so every shape comes out clockwise seen from outside.
    const Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
    if (face.SqrLength() < 1e-20f) return;  // the collapsed quads at a pole
    if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(p));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    mesh->RecalculateBounds();
    return mesh;
  }
};

Vec3 OnCircle(float u) {  // u in [0, 1] once around the y axis, starting at +z
  const float a = u * 2.0f * kPi;
  return {std::sin(a), 0.0f, std::cos(a)};
}

}  // namespace

std::shared_ptr<Mesh> CreateSphereMesh(const SphereMeshDef& def) {
  const int seg = std::max(3, def.segments), rings = std::max(2, def.rings);
  Builder b;
  b.Grid(seg, rings, [&](int i, int j) {
    const float u = static_cast<float>(i) / seg, v = static_cast<float>(j) / rings;
    const float lat = (v - 0.5f) * kPi;
    const Vec3 ring = OnCircle(u);
    const Vec3 dir{ring.x * std::cos(lat), std::sin(lat), ring.z * std::cos(lat)};
    b.Add(dir * def.radius, dir, {u, v});
  });
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> CreateBoxMesh(const BoxMeshDef& def) {
  const Vec3 h = def.size * 0.5f;
  Builder b;
  // Each face: its normal and two in-plane axes (u to the right, v up, seen from outside).
  const struct { Vec3 n, u, v; } faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& f : faces) {
    b.Grid(1, 1, [&](int i, int j) {
      const float su = i * 2.0f - 1.0f, sv = j * 2.0f - 1.0f;
      const Vec3 p = f.n + f.u * su + f.v * sv;
      b.Add(Vec3::Scale(p, h), f.n, {static_cast<float>(i), static_cast<float>(j)});
    });
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> CreateQuadMesh(const QuadMeshDef& def) {
  const int cols = std::max(1, def.columns), rows = std::max(1, def.rows);
  Builder b;
  b.Grid(cols, rows, [&](int i, int j) {
    const float u = static_cast<float>(i) / cols, v = static_cast<float>(j) / rows;
    b.Add({(u - 0.5f) * def.size.x, (v - 0.5f) * def.size.y, 0.0f}, {0, 0, -1}, {u, v});
  });
  return b.Finish("Quad");
}

std::shared_ptr<Mesh> CreateCylinderMesh(const CylinderMeshDef& def) {
  const int seg = std::max(3, def.segments), hs = std::max(1, def.height_segments);
  const float half = def.height * 0.5f;
  Builder b;
  b.Grid(seg, hs, [&](int i, int j) {
    const float u = static_cast<float>(i) / seg, v = static_cast<float>(j) / hs;
    const Vec3 dir = OnCircle(u);
    b.Add(dir * def.radius + Vec3(0, -half + v * def.height, 0), dir, {u, v});
  });
  if (def.caps) {
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 n{0, side, 0};
      const uint32_t centre = b.Add({0, side * half, 0}, n, {0.5f, 0.5f});
      const uint32_t first = static_cast<uint32_t>(b.p.size());
      for (int i = 0; i <= seg; ++i) {
        const Vec3 dir = OnCircle(static_cast<float>(i) / seg);
        b.Add(dir * def.radius + Vec3(0, side * half, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
      }
      for (int i = 0; i < seg; ++i)
        b.Tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1);
    }
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> CreateCapsuleMesh(const CapsuleMeshDef& def) {
  const int seg = std::max(3, def.segments), cap = std::max(1, def.cap_rings);
  const float r = def.radius;
  const float height = std::max(def.height, 2.0f * r);
  const float straight = height * 0.5f - r;  // half the length of the cylinder between the caps
  Builder b;
  // Rows 0..cap: the lower hemisphere from its pole to its equator; rows cap+1..2cap+1: the
  // upper one from its equator to its pole. The quads between the two equators are the side.
  const int rows = 2 * cap + 1;
  b.Grid(seg, rows, [&](int i, int j) {
    const bool upper = j > cap;
    const int k = upper ? j - cap - 1 : j;
    const float lat = upper ? (static_cast<float>(k) / cap) * 0.5f * kPi
                            : (static_cast<float>(k) / cap - 1.0f) * 0.5f * kPi;
    const Vec3 ring = OnCircle(static_cast<float>(i) / seg);
    const Vec3 dir{ring.x * std::cos(lat), std::sin(lat), ring.z * std::cos(lat)};
    const Vec3 pos = dir * r + Vec3(0, upper ? straight : -straight, 0);
    b.Add(pos, dir, {static_cast<float>(i) / seg, (pos.y + height * 0.5f) / height});
  });
  return b.Finish("Capsule");
}

}  // namespace gz
