#include "content/models/face_picture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/models/detail/cheeks.h"
#include "content/models/detail/mesh_builder.h"
#include "content/models/head_shape.h"
#include "content/models/picture_cache.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec2;
using gz::Vec3;

// Soft blush: full within this distance of a cheek's centre, fading out to the cheek's reach.
constexpr float kBlushFull = 0.08f;
constexpr float kBlushStrength = 0.55f;
// Freckles: small dots, full within the inner distance, gone at the outer one.
constexpr float kFreckleFull = 0.03f, kFreckleReach = 0.042f;
// A few freckles over each cheek, in face coordinates (mirrored for the left cheek).
constexpr Vec2 kFreckles[] = {{0.72f, -0.2f}, {0.86f, -0.15f}, {0.99f, -0.23f}, {0.8f, -0.3f}};
// Every spot (two cheeks, the freckles of both) has a bit in a SpotSet.
static_assert(2 + 2 * std::size(kFreckles) <= 8 * sizeof(FaceColours::SpotSet));

// The picture is worked out in square tiles of this many texels a side.
constexpr int kTile = 16;

}  // namespace

FaceColours::FaceColours(const CharacterDef& character) {
  const HeadShape shape(character.head);
  const Palette& pal = character.colours;
  const Cheeks cheeks = CheeksOf(shape);
  skin_ = pal.skin;
  blush_ = pal.blush;
  freckle_ = Mix(pal.skin, Color{0.72f, 0.42f, 0.3f}, 0.55f);
  cheeks_[0] = cheeks.right;
  cheeks_[1] = cheeks.left;
  cheek_reach_ = cheeks.radius;
  for (Vec2 f : kFreckles) {
    freckles_.push_back(shape.FacePoint(f));
    freckles_.push_back(shape.FacePoint({-f.x, f.y}));
  }
}

Color FaceColours::At(Vec3 p, SpotSet near) const {
  // Spots() lists the two cheeks first, then the freckles.
  Color c = skin_;
  float blush = 0.0f;
  for (size_t i = 0; i < 2; ++i) {
    if (!(near & (SpotSet{1} << i))) continue;
    const float d2 = (p - cheeks_[i]).SqrLength();
    if (d2 < cheek_reach_ * cheek_reach_)
      blush = std::fmax(blush, SmoothStep(cheek_reach_, kBlushFull, std::sqrt(d2)));
  }
  if (blush > 0.0f) c = Mix(c, blush_, kBlushStrength * blush);
  for (size_t i = 0; i < freckles_.size(); ++i) {
    if (!(near & (SpotSet{1} << (i + 2)))) continue;
    const float d2 = (p - freckles_[i]).SqrLength();
    if (d2 >= kFreckleReach * kFreckleReach) continue;
    const float dot = SmoothStep(kFreckleReach, kFreckleFull, std::sqrt(d2));
    if (dot > 0.0f) c = Mix(c, freckle_, dot);
  }
  c.a = 1.0f;
  return c;
}

std::vector<FaceColours::Spot> FaceColours::Spots() const {
  std::vector<Spot> spots;
  for (const Vec3& cheek : cheeks_) spots.push_back({cheek, cheek_reach_});
  for (const Vec3& f : freckles_) spots.push_back({f, kFreckleReach});
  return spots;
}

gz::Image PaintFacePicture(const CharacterDef& character, int size) {
  const HeadShape shape(character.head);
  const FaceColours colours(character);
  const std::vector<FaceColours::Spot> spots = colours.Spots();
  gz::Image image(size, size, gz::PixelFormat::RGBA8, colours.Skin());
  if (image.IsEmpty()) return image;

  // The head's point at texel (x, y).
  const HeadShape::TexelDirections directions(size);
  auto point = [&](int x, int y) {
    const Vec3 d = directions.At(x, y);
    return d * shape.RadiusAlongUnit(d);
  };
  // A lattice of points every half tile: each tile's corners, edge middles and centre.
  constexpr int kHalf = kTile / 2;
  const int tiles = (size + kTile - 1) / kTile;
  const int lattice = 2 * tiles + 1;
  std::vector<Vec3> at(static_cast<size_t>(lattice) * static_cast<size_t>(lattice));
  auto lattice_at = [&](int i, int j) -> Vec3& {
    return at[static_cast<size_t>(j) * static_cast<size_t>(lattice) + static_cast<size_t>(i)];
  };
  for (int j = 0; j < lattice; ++j)
    for (int i = 0; i < lattice; ++i)
      lattice_at(i, j) = point(std::min(i * kHalf, size), std::min(j * kHalf, size));

  for (int ty = 0; ty < tiles; ++ty) {
    for (int tx = 0; tx < tiles; ++tx) {
      // The tile's points all lie within `extent` of its centre's: the farthest of the eight
      // lattice points round it and half as much again, a wide margin for the layout's bends
      // (along the square's diagonals and the edge of the face) inside a tile.
      const Vec3 centre = lattice_at(2 * tx + 1, 2 * ty + 1);
      float extent = 0.0f;
      for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
          extent = std::fmax(extent, Vec3::Distance(centre, lattice_at(2 * tx + i, 2 * ty + j)));
      extent *= 1.5f;
      FaceColours::SpotSet near = 0;
      for (size_t i = 0; i < spots.size(); ++i) {
        const float reach = spots[i].reach + extent;
        if ((spots[i].centre - centre).SqrLength() < reach * reach)
          near |= FaceColours::SpotSet{1} << i;
      }
      if (!near) continue;
      const int x_end = std::min(size, (tx + 1) * kTile), y_end = std::min(size, (ty + 1) * kTile);
      for (int y = ty * kTile; y < y_end; ++y) {
        uint8_t* out = image.PixelAt(tx * kTile, y);
        for (int x = tx * kTile; x < x_end; ++x, out += 4) PutOpaque(out, colours.At(point(x, y), near));
      }
    }
  }
  return image;
}

}  // namespace grimzel::models
