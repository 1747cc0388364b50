/*
 * Builds the meshes of a character's body: torso, chest star and collar vertex by vertex, neck,
 * arm and hand from the engine's stock shapes with one colour painted over each. The first three
 * scale with the torso radii in the definition, while the others have fixed sizes. Each hand-made
 * part has its own MeshBuilder, to which vertices are added first and then joined by index. The
 * star repeats the torso's formula and the collar its height, so a change to the torso's shape
 * must be carried into them.
 */
#include "content/models/body_model.h"

#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"
#include "engine/media/mesh_shapes.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec3;

// Radius scale of the pear-shaped torso at height fraction h (0 bottom, 1 top).
float Pear(float h) { return 1.0f + 0.14f * (0.5f - h); }

}  // namespace

BodyModel MakeBody(const BodyDef& def, const Palette& colours, const MeshDetail& detail) {
  BodyModel m;
  const Vec3 r = def.torso;
  m.torso_height = 2.0f * r.y;

  // ---- Torso: an egg standing on its end, origin at its bottom.
  {
    MeshBuilder b;
    // A multiple of four round, so a column runs down the middle of the front.
    const int rings = detail.Count(20, 10, 2), segments = detail.Count(32, 16, 4);
    std::vector<std::vector<uint32_t>> rows;
    const Color hem = Mix(colours.shirt, Color::Black(), 0.12f);
    // Starts at 1 and stops short of rings because both ends of the egg are single points, added
    // below as top and bottom.
    for (int i = 1; i < rings; ++i) {
      const float g = gz::kPi * static_cast<float>(i) / static_cast<float>(rings);  // from the top
      const float h = 0.5f * (1.0f + std::cos(g));
      std::vector<uint32_t> row;
      for (int j = 0; j < segments; ++j) {
        const float a = 2.0f * gz::kPi * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 p{r.x * Pear(h) * std::sin(g) * std::cos(a), r.y * (1.0f + std::cos(g)),
                     r.z * Pear(h) * std::sin(g) * std::sin(a)};
        // The darker hem covers the lowest 12 percent of the height; with 20 rings it begins at i
        // = 16, where h is about 0.095.
        row.push_back(b.Add(p, h < 0.12f ? hem : colours.shirt));
      }
      rows.push_back(std::move(row));
    }
    const Vec3 centre{0, r.y, 0};
    const uint32_t top = b.Add({0, 2.0f * r.y, 0}, colours.shirt), bottom = b.Add({0, 0, 0}, hem);
    for (int j = 0; j < segments; ++j) {
      // Wraps the last column round to the first, so the caps close without a gap.
      const size_t k = static_cast<size_t>((j + 1) % segments);
      b.Triangle(top, rows.front()[static_cast<size_t>(j)], rows.front()[k], {0, 1, 0});
      b.Triangle(bottom, rows.back()[static_cast<size_t>(j)], rows.back()[k], {0, -1, 0});
    }
    b.Grid(
        rows,
        [&](int i, int j) {
          return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]] - centre;
        },
        true);
    m.torso = b.Build("Torso");
  }

  // ---- A five-pointed star on the chest, lying just off the front of the torso.
  {
    MeshBuilder b;
    const float size = 0.36f * r.x;
    const float h = 0.6f;  // height fraction of its centre
    const float cy = 2.0f * r.y * h;
    auto front_z = [&](float x, float y) {
      const float hh = y / (2.0f * r.y);
      const float rr = r.x * Pear(hh);
      const float dy = (y - r.y) / r.y;
      // The torso's equation solved for depth: dy is cos(g) at this height, so 1 - dy * dy is
      // sin(g) squared. Beyond the torso's outline the result is negative, and the clamp to 0
      // keeps the square root from giving NaN.
      const float inside = 1.0f - dy * dy - (x / rr) * (x / rr);
      return -r.z * Pear(hh) * std::sqrt(std::fmax(inside, 0.0f)) - 0.02f;
    };
    const uint32_t centre = b.Add({0, cy, front_z(0, cy) - 0.02f}, colours.collar);
    std::vector<uint32_t> ring;
    for (int k = 0; k < 10; ++k) {
      const float a = gz::kPi / 2.0f + 2.0f * gz::kPi * static_cast<float>(k) / 10.0f;
      // Even corners are the tips, odd ones the notches; k = 0 sits at 90 degrees, so one tip
      // points straight up.
      const float rad = (k % 2 == 0) ? size : size * 0.45f;
      const float x = rad * std::cos(a), y = cy + rad * std::sin(a);
      ring.push_back(b.Add({x, y, front_z(x, y)}, colours.collar));
    }
    for (int k = 0; k < 10; ++k)
      b.Triangle(centre, ring[static_cast<size_t>(k)], ring[static_cast<size_t>((k + 1) % 10)],
                 {0, 0, -1});
    m.star = b.Build("Star");
  }

  // ---- Collar: a soft ring round the top of the torso.
  {
    MeshBuilder b;
    const int around = detail.Count(28, 14, 2), tube_segments = detail.Count(10, 6, 2);
    const float ring_r = 0.42f * r.x, tube = 0.11f;
    // For the default torso the ring's centre is at y = 2.34, where the body reaches about 0.48
    // from its axis in x; the tube spans 0.33 to 0.55, so its inner side is sunk in the shirt.
    const Vec3 centre{0, 2.0f * r.y - 0.16f, 0};
    std::vector<std::vector<uint32_t>> rows;
    for (int i = 0; i < around; ++i) {
      const float a = 2.0f * gz::kPi * static_cast<float>(i) / static_cast<float>(around);
      const Vec3 dir{std::cos(a), 0, std::sin(a)};
      std::vector<uint32_t> row;
      for (int j = 0; j < tube_segments; ++j) {
        const float t = 2.0f * gz::kPi * static_cast<float>(j) / static_cast<float>(tube_segments);
        row.push_back(b.Add(
            centre + dir * (ring_r + tube * std::cos(t)) + Vec3{0, tube * 0.8f * std::sin(t), 0},
            colours.collar));
      }
      rows.push_back(std::move(row));
    }
    // Repeats the first row's indices, not its vertices, so the ring closes on shared vertices;
    // for this extra row the angle below comes to a full turn, the same point as i = 0.
    rows.push_back(rows.front());
    b.Grid(
        rows,
        [&](int i, int j) {
          const float a = 2.0f * gz::kPi * static_cast<float>(i) / static_cast<float>(around);
          const Vec3 ring_point = centre + Vec3{std::cos(a), 0, std::sin(a)} * ring_r;
          return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]] - ring_point;
        },
        true);
    m.collar = b.Build("Collar");
  }

  // One colour per vertex, counted from the finished mesh because the detail setting changes the
  // number.
  auto paint = [](const std::shared_ptr<gz::Mesh>& mesh, Color c) {
    mesh->SetColors(std::vector<Color>(static_cast<size_t>(mesh->vertexCount()), c));
  };
  m.neck = gz::CreateCylinderMesh(
      {.radius = 0.32f, .height = 0.7f, .segments = detail.Count(20, 10, 2)});
  paint(m.neck, colours.skin);
  m.arm_length = 1.25f;
  m.arm = gz::CreateCapsuleMesh({.radius = 0.22f,
                                 .height = m.arm_length,
                                 .segments = detail.Count(14, 8, 2),
                                 .cap_rings = detail.Count(5, 3)});
  paint(m.arm, colours.shirt);
  m.hand = gz::CreateSphereMesh(
      {.radius = 0.25f, .segments = detail.Count(14, 8, 2), .rings = detail.Count(10, 6, 2)});
  paint(m.hand, colours.skin);
  return m;
}

}  // namespace grimzel::models
