#include "content/models/ear_model.h"

#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

using gz::Vec3;

namespace {

// The ear's width along its length (t from the root to the tip), as a fraction of its widest:
// round for a shell, narrowing to a soft point for a leaf, to a sharp one for a pointy ear, and
// widest near the tip for a floppy one.
float EarWidth(EarStyle style, float t) {
  const float shell = std::pow(std::sin(gz::kPi * gz::Clamp(t, 0.0f, 1.0f)), 0.75f);
  switch (style) {
    case EarStyle::Leaf:
      return shell * (1.0f - 0.45f * t * t);
    case EarStyle::Pointy:
      return std::pow(std::sin(0.5f * gz::kPi * gz::Clamp(t / 0.3f, 0.0f, 1.0f)), 0.75f) *
             std::pow(1.0f - gz::Clamp(t, 0.0f, 1.0f), 0.9f);
    case EarStyle::Floppy:
      return std::pow(std::sin(gz::kPi * gz::Clamp(t, 0.0f, 1.0f)), 0.5f) * (0.7f + 0.45f * t);
    case EarStyle::Round:
      break;
  }
  return shell;
}

// How far the ear's tip bends across its length, as a fraction of it: a leaf and a pointy ear
// curl gently up, a floppy one hangs down.
float EarBend(EarStyle style) {
  switch (style) {
    case EarStyle::Pointy:
      return 0.16f;
    case EarStyle::Floppy:
      return -0.55f;
    case EarStyle::Round:
    case EarStyle::Leaf:
      break;
  }
  return 0.08f;
}

}  // namespace

Vec3 EarJoin(const HeadShape& shape, const EarDef& ear, Side side) {
  const float s = static_cast<float>(side);
  const Vec3 surface = shape.SurfacePoint({s, ear.height / shape.MaxRadius(), 0.05f});
  return surface - Vec3{s * 0.12f, 0.0f, 0.0f};
}

std::shared_ptr<gz::Mesh> MakeEarMesh(const EarDef& ear, const Palette& colours, Side side,
                                      const MeshDetail& detail) {
  const float s = static_cast<float>(side);
  const float tilt = ear.tilt * gz::kDeg2Rad;
  const Vec3 along{s * std::cos(tilt), std::sin(tilt), 0.0f};  // from the root to the tip
  const Vec3 across = Vec3{-std::sin(tilt), std::cos(tilt), 0.0f};
  const Vec3 towards_camera{0, 0, -1};
  const float thick = ear.width * 0.22f;
  const float root = -0.22f;  // the root starts inside the head

  MeshBuilder b;
  const int lengthwise = detail.Count(14, 7), segments = detail.Count(18, 9);
  std::vector<std::vector<uint32_t>> rows;
  std::vector<Vec3> centres;
  for (int i = 0; i <= lengthwise; ++i) {
    const float t = static_cast<float>(i) / lengthwise;
    const float w = std::fmax(EarWidth(ear.style, t) * 0.5f * ear.width, 0.002f);
    const float h = std::fmax(0.5f * thick * std::pow(std::sin(gz::kPi * t), 0.5f), 0.002f);
    const Vec3 c = along * (root + (ear.length - root) * t) +
                   across * (EarBend(ear.style) * t * t * ear.length);
    centres.push_back(c);
    std::vector<uint32_t> row;
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * gz::kPi * static_cast<float>(j) / segments;
      const float ca = std::cos(a), sa = std::sin(a);
      // The front face is hollowed a little: the inside of the ear.
      const float facing = -sa;  // 1 on the side towards the camera
      const float hollow =
          facing > 0.0f ? 1.0f - 0.55f * SmoothStep(0.8f, 0.2f, std::fabs(ca)) : 1.0f;
      const Vec3 p =
          c + across * (w * ca) + towards_camera * (h * facing * hollow) + Vec3{0, 0, h * 0.15f};
      const float inside = facing > 0.25f
                               ? SmoothStep(0.75f, 0.45f, std::fabs(ca)) *
                                     SmoothStep(0.12f, 0.3f, t) * SmoothStep(0.95f, 0.75f, t)
                               : 0.0f;
      row.push_back(b.Add(p, Mix(colours.skin, colours.ear_inside, inside)));
    }
    rows.push_back(std::move(row));
  }
  auto out = [&](int i, int j) {
    const Vec3 p = b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]];
    return p - centres[static_cast<size_t>(i)];
  };
  b.Grid(rows, out, /*wrap=*/true);
  // Close both ends.
  const uint32_t first = b.Add(centres.front(), colours.skin);
  const uint32_t last = b.Add(centres.back(), colours.skin);
  for (int j = 0; j < segments; ++j) {
    const size_t k = static_cast<size_t>((j + 1) % segments);
    b.Triangle(first, rows.front()[static_cast<size_t>(j)], rows.front()[k], -along);
    b.Triangle(last, rows.back()[static_cast<size_t>(j)], rows.back()[k], along);
  }
  return b.Build(side == Side::Left ? "LeftEar" : "RightEar");
}

}  // namespace grimzel::models
