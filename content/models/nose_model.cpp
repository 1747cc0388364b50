#include "content/models/nose_model.h"

#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mat4.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

using gz::Color;
using gz::Vec3;

NoseModel MakeNose(const HeadShape& shape, const NoseDef& nose, const Palette& colours,
                   const MeshDetail& detail) {
  const Vec3 radii = nose.style == NoseStyle::Button ? nose.radii * 0.72f : nose.radii;
  // A pointy nose narrows towards its tip; a wide one is broad and low, with two soft lobes
  // either side of its middle.
  auto shaped = [&nose](Vec3 unit) {
    switch (nose.style) {
      case NoseStyle::Pointy: {
        const float forward = std::fmax(-unit.z, 0.0f);
        const float narrow = 1.0f - 0.6f * forward * forward;
        return Vec3{unit.x * narrow, unit.y * narrow + 0.12f * forward * forward, unit.z};
      }
      case NoseStyle::Wide: {
        const float lobes = 1.0f + 0.12f * std::fabs(std::sin(gz::kPi * unit.x)) *
                                       models::SmoothStep(0.2f, -0.5f, unit.y);
        return Vec3{unit.x * 1.3f, unit.y * (unit.y > 0.0f ? 0.82f : 1.0f), unit.z} * lobes;
      }
      case NoseStyle::Ball:
      case NoseStyle::Button:
        break;
    }
    return unit;
  };
  const Vec3 centre = shape.FacePoint(nose.at, nose.out);
  MeshBuilder b;
  std::vector<float> front;  // how far forward each vertex lies, -1 (back) to 1 (tip)
  const int rings = detail.Count(14, 8, 2), segments = detail.Count(24, 12, 2);
  // Rings around the axis pointing out of the face, from the tip back.
  const uint32_t tip = b.Add(centre + Vec3::Scale(shaped({0, 0, -1}), radii), colours.nose);
  front.push_back(1.0f);
  std::vector<std::vector<uint32_t>> rows;
  for (int i = 1; i < rings; ++i) {
    const float g = gz::kPi * static_cast<float>(i) / rings;
    std::vector<uint32_t> row;
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * gz::kPi * static_cast<float>(j) / segments;
      const Vec3 unit{std::sin(g) * std::cos(a), std::sin(g) * std::sin(a), -std::cos(g)};
      // A touch of light high on the ball, where the light falls, keeps it round and shiny.
      const float shine =
          models::SmoothStep(0.55f, 0.95f, Vec3::Dot(unit, Vec3{-0.4f, 0.5f, -0.77f}));
      row.push_back(b.Add(centre + Vec3::Scale(shaped(unit), radii),
                          Mix(colours.nose, Color::White(), 0.35f * shine)));
      front.push_back(-unit.z);
    }
    rows.push_back(std::move(row));
  }
  const uint32_t back = b.Add(centre + Vec3{0, 0, radii.z}, colours.nose);
  front.push_back(-1.0f);
  auto out = [&](uint32_t v) { return b.positions[v] - centre; };
  for (int j = 0; j < segments; ++j) {
    const uint32_t a = rows.front()[static_cast<size_t>(j)],
                   c = rows.front()[static_cast<size_t>((j + 1) % segments)];
    b.Triangle(tip, a, c, out(a));
    const uint32_t d = rows.back()[static_cast<size_t>(j)],
                   e = rows.back()[static_cast<size_t>((j + 1) % segments)];
    b.Triangle(back, d, e, out(d));
  }
  b.Grid(
      rows, [&](int i, int j) { return out(rows[static_cast<size_t>(i)][static_cast<size_t>(j)]); },
      true);

  std::shared_ptr<gz::Mesh> mesh = b.Build("Nose");
  std::vector<gz::BoneWeight> weights;
  weights.reserve(front.size());
  for (float f : front) {
    const float w = models::SmoothStep(-0.6f, 0.7f, f);
    weights.push_back(gz::BoneWeight::Two(1, w, 0, 1.0f - w));
  }
  mesh->SetBoneWeights(std::move(weights));
  // Bone 0 is the head, whose space the mesh is made in; bone 1 sits just off the tip, where the
  // nose's handle (which the bone follows) shows as a drag point on the nose.
  const Vec3 bone = centre + Vec3::Scale(shaped({0, 0, -1}), radii) + Vec3{0, 0, -0.04f};
  mesh->SetBindPoses({gz::Mat4::Identity(), gz::Mat4::Translate(-bone)});
  return {mesh, bone};
}

}  // namespace grimzel::models
