/*
 * Gathers vertices and triangles into plain arrays, then hands them to a mesh in one go. Vertices
 * come first, since triangles refer to them by index and read their positions to settle the
 * winding. Blend shapes come last: they are stored as offsets from the built mesh's vertices and
 * normals.
 */
#include "content/models/detail/mesh_builder.h"

#include "engine/math/mathf.h"

namespace grimzel::models {

using gz::Vec3;

// The three arrays grow together, so one index serves position, colour and uv.
uint32_t MeshBuilder::Add(Vec3 position, gz::Color color, gz::Vec2 uv) {
  positions.push_back(position);
  colors.push_back(color);
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  const Vec3 pa = positions[a], pb = positions[b], pc = positions[c];
  // The engine's front side is Cross(b - a, c - a).
  const Vec3 front = Vec3::Cross(pb - pa, pc - pa);
  // With a, b, c at (0,0,0), (1,0,0), (0,1,0), front is (0,0,1); an outward of (0,0,-1) gives -1,
  // so a, c, b is stored. A zero keeps the given order.
  if (Vec3::Dot(front, outward) >= 0.0f) {
    indices.insert(indices.end(), {a, b, c});
  } else {
    indices.insert(indices.end(), {a, c, b});
  }
}

// Corners must run round the outline, as a-c is the shared diagonal.
void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
  Triangle(a, b, c, outward);
  Triangle(a, c, d, outward);
}

std::shared_ptr<gz::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<gz::Mesh>(std::move(name));
  mesh->SetVertices(positions);
  mesh->SetColors(colors);
  mesh->SetUVs(uvs);
  mesh->SetTriangles(indices);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Sums go by index, so vertices that merely share a position keep separate normals.
std::vector<Vec3> SmoothNormals(const gz::Mesh& mesh, const std::vector<Vec3>& positions) {
  std::vector<Vec3> normals(positions.size(), Vec3{});
  const auto& idx = mesh.triangles();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = positions[idx[t]], b = positions[idx[t + 1]], c = positions[idx[t + 2]];
    const Vec3 n = Vec3::Cross(b - a, c - a);  // area-weighted
    normals[idx[t]] += n;
    normals[idx[t + 1]] += n;
    normals[idx[t + 2]] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
  return normals;
}

int AddShape(gz::Mesh& mesh, std::string name, const std::vector<Vec3>& target) {
  const std::vector<Vec3>& rest = mesh.vertices();
  std::vector<Vec3> deltas(rest.size());
  // Target needs an entry for each mesh vertex, in the same order.
  for (size_t i = 0; i < rest.size(); ++i) deltas[i] = target[i] - rest[i];
  const std::vector<Vec3> target_normals = SmoothNormals(mesh, target);
  const std::vector<Vec3>& rest_normals = mesh.normals();
  std::vector<Vec3> normal_deltas(rest.size());
  for (size_t i = 0; i < rest.size(); ++i) normal_deltas[i] = target_normals[i] - rest_normals[i];
  return mesh.AddBlendShape(std::move(name), deltas, normal_deltas);
}

}  // namespace grimzel::models
