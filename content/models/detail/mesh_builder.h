#pragma once
// A small helper for the procedural models: collects vertices and triangles, turns every
// triangle to face a given outward direction (so no model has to track the winding rule by
// hand), and makes sparse blend shapes from a second set of positions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vec.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

class MeshBuilder {
 public:
  // ---- Vertices ------------------------------------------------------------------------
  uint32_t Add(gz::Vec3 position, gz::Color color = gz::Color::White(), gz::Vec2 uv = {});
  int vertexCount() const { return static_cast<int>(positions.size()); }

  // ---- Triangles -------------------------------------------------------------------------
  // A triangle whose front side faces `outward`.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, gz::Vec3 outward);
  // Two triangles a-b-c and a-c-d.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, gz::Vec3 outward);
  // Quads over a grid of vertex indices (rows of equal length); `outward(i, j)` gives the front
  // direction of the cell whose corner is row i, column j. With `wrap` the last column joins
  // the first.
  template <class Outward>
  void Grid(const std::vector<std::vector<uint32_t>>& rows, Outward outward, bool wrap = false) {
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      const size_t n = rows[i].size();
      const size_t cells = wrap ? n : n - 1;
      for (size_t j = 0; j < cells; ++j) {
        const size_t k = (j + 1) % n;
        Quad(rows[i][j], rows[i][k], rows[i + 1][k], rows[i + 1][j],
             outward(static_cast<int>(i), static_cast<int>(j)));
      }
    }
  }

  // ---- Making the mesh -------------------------------------------------------------------
  // The mesh with smooth normals (from the triangles) and bounds.
  std::shared_ptr<gz::Mesh> Build(std::string name) const;

  std::vector<gz::Vec3> positions;
  std::vector<gz::Color> colors;
  std::vector<gz::Vec2> uvs;
  std::vector<uint32_t> indices;
};

// A blend shape that moves each vertex from `rest` to `target` (same size as the mesh).
// Normals follow the shape: the offset of the target's smooth normals from the rest's.
int AddShape(gz::Mesh& mesh, std::string name, const std::vector<gz::Vec3>& target);

// Smooth per-vertex normals of a set of positions over the mesh's triangles.
std::vector<gz::Vec3> SmoothNormals(const gz::Mesh& mesh, const std::vector<gz::Vec3>& positions);

// ---- Small shapes ------------------------------------------------------------------------
// Inline: the pictures call them for every texel.
inline float SmoothStep(float edge0, float edge1, float x) {
  const float t = gz::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}
inline gz::Color Mix(gz::Color a, gz::Color b, float t) {
  return {gz::LerpUnclamped(a.r, b.r, t), gz::LerpUnclamped(a.g, b.g, t),
          gz::LerpUnclamped(a.b, b.b, t), gz::LerpUnclamped(a.a, b.a, t)};
}

}  // namespace grimzel::models
