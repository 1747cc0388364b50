#include "content/models/head_model.h"

#include <cmath>
#include <string>

#include "content/characters/character_list.h"
#include "content/models/detail/cheeks.h"
#include "content/models/detail/mesh_builder.h"
#include "content/models/face_picture.h"
#include "content/models/picture_cache.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec2;
using gz::Vec3;

// The unit direction at an angle `gamma` from the face's centre, turned `around` the face's axis.
Vec3 FaceAxisDirection(float gamma_deg, float around_deg) {
  const float g = gamma_deg * gz::kDeg2Rad, a = around_deg * gz::kDeg2Rad;
  return {std::sin(g) * std::cos(a), std::sin(g) * std::sin(a), -std::cos(g)};
}

}  // namespace

std::shared_ptr<gz::Mesh> MakeHeadMesh(const HeadShape& shape, const HeadMeshDef& def) {
  MeshBuilder b;
  const int rings = def.rings, segments = def.segments;
  // The face's centre: one vertex at the texture's centre.
  const uint32_t front = b.Add(shape.SurfacePoint({0, 0, -1}), Color::White(), {0.5f, 0.5f});
  std::vector<std::vector<uint32_t>> rows;
  for (int i = 1; i < rings; ++i) {
    const float gamma = 180.0f * static_cast<float>(i) / static_cast<float>(rings);
    std::vector<uint32_t> row;
    for (int j = 0; j < segments; ++j) {
      // Half a segment round, so no edge lies in the face's middle planes: a ray through the
      // exact middle of the face then crosses a triangle, not the edge between two.
      const Vec3 d = FaceAxisDirection(
          gamma, 360.0f * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments));
      // The layout is continuous all the way round, so the ring needs no seam vertex.
      row.push_back(b.Add(shape.SurfacePoint(d), Color::White(), HeadShape::TextureCoord(d)));
    }
    rows.push_back(std::move(row));
  }
  auto outward = [&](uint32_t v) { return b.positions[v]; };  // the head is star-shaped
  for (int j = 0; j < segments; ++j) {
    const uint32_t a = rows.front()[static_cast<size_t>(j)];
    const uint32_t c = rows.front()[static_cast<size_t>((j + 1) % segments)];
    b.Triangle(front, a, c, outward(a));
  }
  b.Grid(
      rows,
      [&](int i, int j) { return outward(rows[static_cast<size_t>(i)][static_cast<size_t>(j)]); },
      /*wrap=*/true);
  // The back of the head maps to the texture's edge, a different point for every direction
  // around, so the back pole has one vertex per segment.
  const Vec3 back = shape.SurfacePoint({0, 0, 1});
  for (int j = 0; j < segments; ++j) {
    const float around = 360.0f * (static_cast<float>(j) + 1.0f) / static_cast<float>(segments);
    const Vec3 d = FaceAxisDirection(179.999f, around);
    const uint32_t pole = b.Add(back, Color::White(), HeadShape::TextureCoord(d));
    const uint32_t a = rows.back()[static_cast<size_t>(j)];
    const uint32_t c = rows.back()[static_cast<size_t>((j + 1) % segments)];
    b.Triangle(pole, a, c, back);
  }
  std::shared_ptr<gz::Mesh> mesh = b.Build("Head");

  // Cheeks that round up and out, as they do in a big smile.
  const Cheeks cheeks = CheeksOf(shape);
  std::vector<Vec3> puffed = mesh->vertices();
  for (size_t i = 0; i < puffed.size(); ++i) {
    const Vec3 p = puffed[i];
    const float near = std::fmax(SmoothStep(cheeks.radius, 0.0f, Vec3::Distance(p, cheeks.right)),
                                 SmoothStep(cheeks.radius, 0.0f, Vec3::Distance(p, cheeks.left)));
    if (near <= 0.0f) continue;
    puffed[i] = p + shape.Normal(p) * (0.07f * near) + Vec3{0, 0.05f * near, 0};
  }
  AddShape(*mesh, kCheeksPuff, puffed);
  return mesh;
}

std::shared_ptr<gz::Texture2D> MakeFaceTexture(const CharacterDef& character, int size) {
  // Everything the picture is painted from: the head's shape (where the cheeks and freckles
  // land) and the skin and blush. The selection shows every character's small portrait and a
  // workshop one big face: room for all of those, so going back and forth repaints none.
  static PictureCache<15> pictures(AllCharacters().size() + 1);
  const HeadShapeDef& h = character.head;
  const Color skin = character.colours.skin, blush = character.colours.blush;
  const PictureCache<15>::Key key{h.radii.x, h.radii.y, h.radii.z, h.cheeks,  h.jaw,
                                  h.crown,   skin.r,    skin.g,    skin.b,    skin.a,
                                  blush.r,   blush.g,   blush.b,   blush.a,   static_cast<float>(size)};
  auto texture = std::make_shared<gz::Texture2D>(
      pictures.Get(key, [&] { return PaintFacePicture(character, size); }), character.name + "Face");
  texture->SetWrapMode(gz::WrapMode::Clamp);
  return texture;
}

}  // namespace grimzel::models
