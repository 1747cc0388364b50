#include "content/models/eye_model.h"

#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/media/mesh_shapes.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec3;

// A small round cap on a sphere of `radius` around `axis`, `angles` giving its rings (degrees
// from the axis; the first is 0). `color(ring)` colours each ring.
template <class RingColor>
void AddCap(MeshBuilder& b, float radius, Vec3 axis, const std::vector<float>& angles, int segments,
            RingColor color) {
  axis = axis.Normalized();
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3::Up() : Vec3::Right();
  const Vec3 u = Vec3::Cross(helper, axis).Normalized();
  const Vec3 v = Vec3::Cross(axis, u);
  const uint32_t centre = b.Add(axis * radius, color(0));
  std::vector<std::vector<uint32_t>> rows;
  for (size_t r = 1; r < angles.size(); ++r) {
    const float a = angles[r] * gz::kDeg2Rad;
    std::vector<uint32_t> row;
    for (int s = 0; s < segments; ++s) {
      const float t = 2.0f * gz::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 d = axis * std::cos(a) + (u * std::cos(t) + v * std::sin(t)) * std::sin(a);
      row.push_back(b.Add(d * radius, color(static_cast<int>(r))));
    }
    rows.push_back(std::move(row));
  }
  for (int s = 0; s < segments; ++s)
    b.Triangle(centre, rows[0][static_cast<size_t>(s)],
               rows[0][static_cast<size_t>((s + 1) % segments)], axis);
  b.Grid(
      rows,
      [&](int i, int j) {
        return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]];
      },
      /*wrap=*/true);
}

}  // namespace

std::shared_ptr<gz::Mesh> MakeEyeballMesh(const EyeDef& eye, const MeshDetail& detail) {
  auto mesh = gz::CreateSphereMesh(
      {.radius = eye.radius, .segments = detail.Count(24, 12, 2), .rings = detail.Count(16, 8, 2)});
  mesh->name = "Eyeball";
  return mesh;
}

std::shared_ptr<gz::Mesh> MakeIrisMesh(const EyeDef& eye, const Palette& colours,
                                       const MeshDetail& detail) {
  MeshBuilder b;
  const float iris = std::asin(gz::Clamp(eye.iris, 0.05f, 0.95f)) * gz::kRad2Deg;
  const float pupil = std::asin(gz::Clamp(eye.pupil, 0.02f, eye.iris - 0.02f)) * gz::kRad2Deg;
  // Rings from the middle out: the pupil, then (a ring repeated, so the edge is sharp) the iris
  // from light near the pupil to a dark rim.
  const std::vector<float> rings{0.0f,
                                 pupil * 0.5f,
                                 pupil,
                                 pupil,
                                 pupil + (iris - pupil) * 0.35f,
                                 pupil + (iris - pupil) * 0.7f,
                                 iris - 1.6f,
                                 iris};
  const Color light = Mix(colours.iris, Color::White(), 0.35f);
  const Color dark = Mix(colours.iris, Color::Black(), 0.35f);
  const Color rim = Mix(colours.iris, Color::Black(), 0.6f);
  auto ring_color = [&](int r) {
    if (r <= 2) return colours.pupil;
    if (r == 3) return light;
    if (r == 4) return Mix(light, colours.iris, 0.6f);
    if (r == 5) return colours.iris;
    if (r == 6) return dark;
    return rim;
  };
  AddCap(b, eye.radius * 1.004f, {0, 0, 1}, rings, detail.Count(32, 16), ring_color);
  // Catch-lights towards the light (upper left as the eye is seen), a big one and a small one.
  auto white = [](int) { return Color::White(); };
  AddCap(b, eye.radius * 1.008f, {0.32f, 0.36f, 0.88f}, {0.0f, 4.0f, 7.0f}, detail.Count(20, 10),
         white);
  AddCap(b, eye.radius * 1.008f, {-0.2f, -0.2f, 0.96f}, {0.0f, 2.0f, 3.2f}, detail.Count(14, 8),
         white);
  return b.Build("Iris");
}

float LidRadius(const EyeDef& eye, Lid lid) {
  return eye.radius * (lid == Lid::Upper ? 1.075f : 1.045f);
}

std::shared_ptr<gz::Mesh> MakeLidMesh(const EyeDef& eye, const Palette& colours, Lid lid,
                                      const MeshDetail& detail) {
  MeshBuilder b;
  const bool upper = lid == Lid::Upper;
  const float outer = LidRadius(eye, lid);
  const float inner = outer - 0.022f;
  const float far = eye.radius * (upper ? 1.045f : 1.03f);
  // The lid is laid out by the angle it turns through (about the eye's x axis, from the front
  // upwards) and by the angle away from that turning plane towards either corner. A turn only
  // shifts the first angle, so the whole lid slides over the eye as one; the edge, at a fixed
  // first angle, is an arch that meets the eye's equator at its corners, where the lids meet.
  // The lid reaches far enough back that the two closed lids overlap over the whole eye.
  const std::vector<float> rows{0.0f, 0.02f, 0.04f, 0.04f, 0.1f, 0.2f,
                                0.32f, 0.46f, 0.62f, 0.8f, 1.0f};
  constexpr float kReach = 84.0f;   // degrees the lid spans from its edge back
  constexpr float kCorner = 86.0f;  // degrees towards each corner
  // Even, so a column runs down the lid's middle, where its arch is lowest.
  const int columns = detail.Count(16, 8, 2);
  // The edge lies further back towards the corners than in the middle. A lid's edge at one
  // turning angle is a cut through the hinge's axis, which the camera sees edge-on, as a
  // straight line, once a lid turns to the eye's centre; this way the middle leads and the edge
  // stays an arch at every turn: a lid shut to the centre curves down (upper) or up (lower).
  constexpr float kEdgeBow = 22.0f;  // degrees, at the corners
  auto edge = [&](float c) {
    const float w = std::cos(0.5f * gz::kPi * c / kCorner);  // 1 in the middle, 0 at a corner
    return eye.rest_edge + kEdgeBow * (1.0f - w);
  };
  const Color lid_color = colours.lid;
  // The edge's rim: the upper lid's lash line; a soft, slightly rosier line on the lower lid,
  // so its edge reads against the eye's white.
  const Color rim = upper ? colours.lashes : Mix(colours.lid, colours.blush, 0.45f);
  const Color rim_soft = upper ? colours.lashes : Mix(colours.lid, colours.blush, 0.2f);
  auto row_color = [&](size_t r) { return r <= 1 ? rim : (r == 2 ? rim_soft : lid_color); };
  // The direction at turning angle `t` (upwards from the front) and corner angle `c`, in the
  // eye's own space (front -z); the lower lid mirrors the turn and lives half a turn about y
  // from the eye's space.
  auto direction = [&](float t, float c) {
    const float tr = (upper ? t : -t) * gz::kDeg2Rad, cr = c * gz::kDeg2Rad;
    const Vec3 d{std::sin(cr), std::cos(cr) * std::sin(tr), -std::cos(cr) * std::cos(tr)};
    return upper ? d : Vec3{-d.x, d.y, -d.z};
  };
  auto corner = [&](int j) { return -kCorner + 2.0f * kCorner * static_cast<float>(j) / columns; };
  std::vector<std::vector<uint32_t>> outer_rows, inner_rows;
  for (size_t r = 0; r < rows.size(); ++r) {
    // The far part of the lid hugs the eye closer, so it sinks into the head sooner while the
    // eye is open; it stays outside the eye, and the upper lid outside the lower one.
    const float hug = SmoothStep(0.2f, 0.5f, rows[r]) * (outer - far);
    // The outer shell rolls in to the inner one over the first rows: a rounded edge that the
    // light shades softly instead of a hard cut.
    const float roll = 0.6f * (outer - inner) * SmoothStep(0.05f, 0.0f, rows[r]);
    std::vector<uint32_t> o, i;
    for (int j = 0; j <= columns; ++j) {
      const Vec3 d = direction(edge(corner(j)) + rows[r] * kReach, corner(j));
      o.push_back(b.Add(d * (outer - hug - roll), row_color(r)));
      i.push_back(b.Add(d * (inner - hug), r == 0 ? row_color(0) : lid_color));
    }
    outer_rows.push_back(std::move(o));
    inner_rows.push_back(std::move(i));
  }
  auto away = [&](const std::vector<std::vector<uint32_t>>& g, int i, int j) {
    return b.positions[g[static_cast<size_t>(i)][static_cast<size_t>(j)]];
  };
  b.Grid(outer_rows, [&](int i, int j) { return away(outer_rows, i, j); });
  b.Grid(inner_rows, [&](int i, int j) { return -away(inner_rows, i, j); });
  // The lid's rim: a thin strip from the outer shell to the inner one along the edge, facing
  // over the eye.
  const std::vector<std::vector<uint32_t>> rim_strip{outer_rows.front(), inner_rows.front()};
  b.Grid(rim_strip, [&](int, int j) {
    const float c = corner(j) + kCorner / columns;
    return direction(edge(c) - 10.0f, c) - direction(edge(c), c);
  });
  return b.Build(upper ? "UpperLid" : "LowerLid");
}

}  // namespace grimzel::models
