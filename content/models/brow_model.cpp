#include "content/models/brow_model.h"

#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

namespace {

using gz::Vec2;
using gz::Vec3;

// A pose of one brow on the face: lifted by `dy`, turned by `turn` degrees (positive lowers the
// inner end), arched by `arch`, made `thick` times as thick.
struct BrowPose {
  float dy = 0.0f;
  float turn = 0.0f;
  float arch = 0.05f;
  float thick = 1.0f;
};

// The samples along each brow and across it; both even, so a row runs along the pillow's ridge
// and a column through the arch's top.
struct BrowGrid {
  int along = 16;
  int across = 6;
};

// Positions of both brows in one pose; the order of vertices is the same for every pose.
std::vector<Vec3> BrowPositions(const HeadShape& shape, const BrowDef& def, const BrowGrid& grid,
                                const BrowPose& pose) {
  std::vector<Vec3> out;
  for (int side : {1, -1}) {
    const Vec2 centre{static_cast<float>(side) * def.x, def.y};
    // Turned in the brow's own frame, then mirrored for the left brow with everything else.
    const float turn = pose.turn * gz::kDeg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    for (int i = 0; i <= grid.along; ++i) {
      // u runs from the inner end (-1) to the outer end (1).
      const float u = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(grid.along);
      const float half =
          0.5f * def.thickness * pose.thick * std::sqrt(std::fmax(0.0f, 1.0f - u * u * u * u));
      for (int j = 0; j <= grid.across; ++j) {
        const float v = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(grid.across);
        const Vec2 local{u * 0.5f * def.length,
                         pose.arch * (1.0f - u * u) + v * std::fmax(half, 0.004f)};
        const Vec2 turned{local.x * c - local.y * s, local.x * s + local.y * c};
        const Vec2 face{centre.x + static_cast<float>(side) * turned.x,
                        centre.y + turned.y + pose.dy};
        // A soft pillow across the bar, thickest along its middle.
        const float rise = 0.012f + 0.04f * std::sqrt(std::fmax(0.0f, 1.0f - v * v)) *
                                        (half / (0.5f * def.thickness * pose.thick));
        out.push_back(shape.FacePoint(face, rise));
      }
    }
  }
  return out;
}

}  // namespace

std::shared_ptr<gz::Mesh> MakeBrowMesh(const HeadShape& shape, const BrowDef& brows,
                                       const Palette& colours, const MeshDetail& detail) {
  const BrowGrid grid{.along = detail.Count(16, 8, 2), .across = detail.Count(6, 4, 2)};
  MeshBuilder b;
  const std::vector<Vec3> rest = BrowPositions(shape, brows, grid, {});
  for (const Vec3& p : rest) b.Add(p, colours.brows);
  const int per_brow = (grid.along + 1) * (grid.across + 1);
  for (int brow = 0; brow < 2; ++brow) {
    std::vector<std::vector<uint32_t>> rows;
    for (int i = 0; i <= grid.along; ++i) {
      std::vector<uint32_t> row;
      for (int j = 0; j <= grid.across; ++j)
        row.push_back(static_cast<uint32_t>(brow * per_brow + i * (grid.across + 1) + j));
      rows.push_back(std::move(row));
    }
    b.Grid(rows, [&](int i, int j) {
      return shape.Normal(b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]]);
    });
  }
  std::shared_ptr<gz::Mesh> mesh = b.Build("Brows");
  // Fully raised, the brows stop short of the hairline, where the side tufts' roots would
  // cover their top edge, and grow a little thicker: up there the forehead turns away from the
  // camera and would thin them to a line.
  AddShape(*mesh, kBrowsUp,
           BrowPositions(shape, brows, grid, {.dy = 0.06f, .arch = 0.075f, .thick = 1.2f}));
  AddShape(*mesh, kBrowsDown, BrowPositions(shape, brows, grid, {.dy = -0.08f, .arch = 0.03f}));
  AddShape(*mesh, kBrowsAngry,
           BrowPositions(shape, brows, grid, {.dy = -0.02f, .turn = 22.0f, .arch = 0.03f}));
  AddShape(*mesh, kBrowsSad,
           BrowPositions(shape, brows, grid, {.dy = 0.04f, .turn = -20.0f, .arch = 0.06f}));
  return mesh;
}

}  // namespace grimzel::models
