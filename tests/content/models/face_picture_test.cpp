// The face's picture and the texture layout it is painted in: the layout's two directions undo
// each other, the painter's shortcuts (it works out only the tiles a spot can reach) give the
// very picture the colour rule gives at every texel, the spots land where they belong, and the
// pictures kept across visits stay each character's own.

#include "content/models/face_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "content/characters/bramko.h"
#include "content/models/head_model.h"
#include "content/models/workshop_props.h"
#include "content/models/head_shape.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;
using models::FaceColours;

// Across the whole picture bar its outermost frame (where the back of the head squeezes into
// a few texels), through every quadrant and along both diagonals.
TEST(FaceLayout, DirectionAtUndoesTextureCoordAcrossThePicture) {
  for (int j = 0; j <= 48; ++j) {
    for (int i = 0; i <= 48; ++i) {
      const Vec2 uv{0.02f + 0.96f * static_cast<float>(i) / 48.0f,
                    0.02f + 0.96f * static_cast<float>(j) / 48.0f};
      const Vec3 d = HeadShape::DirectionAt(uv);
      ASSERT_NEAR(d.Length(), 1.0f, 1e-5f) << gz::ToString(uv);
      const Vec2 back = HeadShape::TextureCoord(d);
      ASSERT_NEAR(back.x, uv.x, 1e-4f) << gz::ToString(uv);
      ASSERT_NEAR(back.y, uv.y, 1e-4f) << gz::ToString(uv);
    }
  }
}

// What the colour rule gives at texel (x, y) of a `size` picture, worked out the long way.
gz::Color RuleAt(const FaceColours& colours, const HeadShape& shape, int size, int x, int y) {
  const Vec2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
  return colours.At(shape.SurfacePoint(HeadShape::DirectionAt(uv)));
}

// Every texel at small sizes (where a tile spans much of a cheek; 100 is no whole number of
// tiles) and every fourth row at the game's size: a tile wrongly left as bare skin shows as a
// cut edge of blush or a lost freckle.
TEST(FacePicture, EveryTexelIsTheColourRuleAtItsPointOfTheHead) {
  const CharacterDef& c = Bramko();
  const HeadShape shape(c.head);
  const FaceColours colours(c);
  for (const int size : {100, 256, 1024}) {
    const gz::Image picture = models::PaintFacePicture(c, size);
    ASSERT_EQ(picture.Width(), size);
    ASSERT_EQ(picture.Height(), size);
    const int step = size > 256 ? 4 : 1;
    for (int y = 0; y < size; y += step) {
      for (int x = 0; x < size; ++x) {
        gz::Image expected(1, 1, gz::PixelFormat::RGBA8, RuleAt(colours, shape, size, x, y));
        ASSERT_EQ(std::memcmp(picture.PixelAt(x, y), expected.PixelAt(0, 0), 4), 0)
            << "texel " << x << ", " << y << " of " << size;
      }
    }
  }
}

TEST(FacePicture, SpotsColourTheCheeksAndTheRestIsSkin) {
  const CharacterDef& c = Bramko();
  const FaceColours colours(c);
  constexpr int kSize = 512;
  const gz::Image picture = models::PaintFacePicture(c, kSize);
  auto texel = [&](Vec3 point) {
    const Vec2 uv = HeadShape::TextureCoord(point);
    return picture.GetPixel(static_cast<int>(uv.x * kSize), static_cast<int>(uv.y * kSize));
  };
  // The skin as the picture stores it, in bytes.
  const gz::Color skin = gz::Image(1, 1, gz::PixelFormat::RGBA8, c.colours.skin).GetPixel(0, 0);
  const std::vector<FaceColours::Spot> spots = colours.Spots();
  ASSERT_GE(spots.size(), 4u);
  int blushes = 0, freckles = 0;
  for (const FaceColours::Spot& spot : spots) {
    const gz::Color at = texel(spot.centre);
    // Both blush and freckles take green out of the skin; the freckles take red too.
    EXPECT_LT(at.g, skin.g - 0.05f) << gz::ToString(spot.centre);
    if (at.r < skin.r - 0.05f)
      ++freckles;
    else
      ++blushes;
  }
  EXPECT_EQ(blushes, 2);
  EXPECT_EQ(freckles, static_cast<int>(spots.size()) - 2);
  // The middle of the face, the forehead, the back of the head: skin.
  for (const Vec3 d : {Vec3{0, 0, -1}, Vec3{0, 0.8f, -0.6f}, Vec3{0.3f, 0.2f, 1.0f}})
    EXPECT_EQ(texel(d), skin) << gz::ToString(d);
}

// The textures come from pictures kept across visits: each must still be the picture its own
// numbers paint, and paint on one texture must never reach the next one made.
TEST(FacePicture, KeptPicturesAreTheirOwnCharactersAndPaintDoesNotReachThem) {
  const CharacterDef& c = Bramko();
  CharacterDef rounder = c;  // same colours, another head: the cheeks and freckles move
  rounder.head.radii.x *= 1.1f;
  CharacterDef rosier = c;  // same head, another blush
  rosier.colours.blush = {0.9f, 0.2f, 0.3f};
  constexpr int kSize = 128;
  // A character met again after two others: the cache keeps only a few.
  for (const CharacterDef* who : std::initializer_list<const CharacterDef*>{&c, &rounder, &rosier, &c, &c}) {
    const auto texture = models::MakeFaceTexture(*who, kSize);
    ASSERT_TRUE(texture->image() == models::PaintFacePicture(*who, kSize));
    texture->FillRect({0, 0, kSize, kSize / 2}, gz::Color::Red());
    texture->Apply();
  }
  EXPECT_FALSE(models::PaintFacePicture(rounder, kSize) == models::PaintFacePicture(c, kSize));
  EXPECT_FALSE(models::PaintFacePicture(rosier, kSize) == models::PaintFacePicture(c, kSize));
  EXPECT_TRUE(models::MakeFaceTexture(c, 64)->image() == models::PaintFacePicture(c, 64));

  Palette dusk = c.colours;
  dusk.backdrop_top = {0.3f, 0.3f, 0.6f};
  for (const Palette* sky : std::initializer_list<const Palette*>{&c.colours, &dusk, &c.colours}) {
    const auto backdrop = models::MakeBackdropTexture(*sky);
    ASSERT_TRUE(backdrop->image() == models::PaintBackdropPicture(*sky));
    backdrop->EditImage().Fill(gz::Color::Black());
  }
}

}  // namespace
}  // namespace grimzel::test
