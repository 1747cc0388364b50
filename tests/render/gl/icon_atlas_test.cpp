// Label render: small UI pictures packed into shared pages, read back from the GPU.

#include "engine/backend/gl/detail/icon_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/backend/gl/egl_context.h"
#include "engine/media/texture_2d.h"

namespace gz::gl::detail {
namespace {

// A picture whose every texel has its own colour, so a misplaced or mirrored copy shows.
std::shared_ptr<Texture2D> Picture(int width, int height, int seed) {
  Image img(width, height, PixelFormat::RGBA8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = img.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(10 * x + seed);
      p[1] = static_cast<uint8_t>(20 * y + seed);
      p[2] = static_cast<uint8_t>(seed * 7);
      p[3] = static_cast<uint8_t>(255 - x - y);
    }
  return std::make_shared<Texture2D>(std::move(img));
}

class IconAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create({.width = 8, .height = 8}, &error);
    ASSERT_NE(context_, nullptr) << "No offscreen OpenGL ES 3 context: " << error;
    atlas_ = std::make_unique<IconAtlas>(context_->GetDevice());
  }
  void TearDown() override {
    if (atlas_) atlas_->Release(false);
  }

  // The page's texel at (x, y), read through a framebuffer (GL ES reads no texture directly).
  std::array<uint8_t, 4> PageTexel(GLuint page, int x, int y) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page, 0);
    std::array<uint8_t, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fb);
    return rgba;
  }
  std::array<uint8_t, 4> ImageTexel(const gz::Texture& t, int x, int y) {
    const uint8_t* p = t.image().PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  // The picture's corner in its page, in texels.
  static std::array<int, 2> Corner(const IconPlace& place) {
    return {static_cast<int>(place.offset.x * IconAtlas::kPageSize + 0.5f),
            static_cast<int>(place.offset.y * IconAtlas::kPageSize + 0.5f)};
  }

  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<IconAtlas> atlas_;
  int uploads_ = 0;
  int64_t bytes_ = 0;
};

TEST_F(IconAtlasTest, PicturesShareAPageEachWithABorderThatRepeatsItsEdges) {
  const std::shared_ptr<Texture2D> pictures[] = {Picture(5, 4, 1), Picture(3, 6, 2),
                                                 Picture(7, 2, 3)};
  std::vector<IconPlace> places;
  for (const auto& p : pictures) {
    IconPlace place;
    ASSERT_TRUE(atlas_->Place(p, place, &uploads_, &bytes_));
    places.push_back(place);
  }
  EXPECT_EQ(atlas_->PageCount(), 1);
  EXPECT_EQ(uploads_, 3);
  for (size_t i = 0; i < places.size(); ++i) {
    const gz::Texture& t = *pictures[i];
    const IconPlace& place = places[i];
    EXPECT_EQ(place.page, places[0].page);
    EXPECT_FLOAT_EQ(place.scale.x * IconAtlas::kPageSize, static_cast<float>(t.width()));
    EXPECT_FLOAT_EQ(place.scale.y * IconAtlas::kPageSize, static_cast<float>(t.height()));
    const auto [cx, cy] = Corner(place);
    const int b = IconAtlas::kBorder;
    for (int y = -b; y < t.height() + b; ++y)
      for (int x = -b; x < t.width() + b; ++x) {
        const int sx = std::clamp(x, 0, t.width() - 1), sy = std::clamp(y, 0, t.height() - 1);
        ASSERT_EQ(PageTexel(place.page, cx + x, cy + y), ImageTexel(t, sx, sy))
            << "picture " << i << " at (" << x << ", " << y << ")";
      }
  }
  // Placing again uploads nothing more.
  IconPlace again;
  ASSERT_TRUE(atlas_->Place(pictures[0], again, &uploads_, &bytes_));
  EXPECT_EQ(uploads_, 3);
  EXPECT_EQ(again.offset, places[0].offset);
}

TEST_F(IconAtlasTest, OnlyClampedBilinearRgbaPicturesUpToTheSizeLimitShare) {
  auto repeat = Picture(8, 8, 1);
  repeat->SetWrapMode(WrapMode::Repeat);
  auto point = Picture(8, 8, 1);
  point->SetFilterMode(FilterMode::Point);
  auto rgb = std::make_shared<Texture2D>(8, 8, PixelFormat::RGB8);
  struct Case {
    std::shared_ptr<Texture2D> texture;
    bool shares;
  };
  const Case cases[] = {
      {Picture(IconAtlas::kMaxSide, IconAtlas::kMaxSide, 1), true},
      {Picture(IconAtlas::kMaxSide + 1, 4, 1), false},
      {repeat, false},
      {point, false},
      {rgb, false},
      {nullptr, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    IconPlace place;
    EXPECT_EQ(atlas_->Place(cases[i].texture, place, &uploads_, &bytes_), cases[i].shares)
        << "case " << i;
  }
}

TEST_F(IconAtlasTest, ChangedPixelsGoUpAgainInPlaceAndAPictureThatChangesSizeLeaves) {
  auto icon = Picture(4, 4, 5);
  IconPlace place;
  ASSERT_TRUE(atlas_->Place(icon, place, &uploads_, &bytes_));
  icon->SetPixel(2, 1, Color(1, 0, 0, 1));
  icon->Apply();
  IconPlace after;
  ASSERT_TRUE(atlas_->Place(icon, after, &uploads_, &bytes_));
  EXPECT_EQ(after.offset, place.offset);
  const auto [cx, cy] = Corner(after);
  EXPECT_EQ(PageTexel(after.page, cx + 2, cy + 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(uploads_, 2);

  icon->SetImage(Image(6, 6, PixelFormat::RGBA8));
  EXPECT_FALSE(atlas_->Place(icon, after, &uploads_, &bytes_)) << "its place is 4 x 4";
}

TEST_F(IconAtlasTest, FullPagesArePackedAnewAtTheNextFrameOnceSomeOfTheirPicturesAreGone) {
  std::vector<std::shared_ptr<Texture2D>> pictures;
  IconPlace place;
  for (;;) {
    pictures.push_back(Picture(IconAtlas::kMaxSide, IconAtlas::kMaxSide, 1));
    if (!atlas_->Place(pictures.back(), place, &uploads_, &bytes_)) break;
    ASSERT_LT(pictures.size(), 100u) << "the pages never fill";
  }
  const std::shared_ptr<Texture2D> late = pictures.back();
  pictures.pop_back();
  EXPECT_FALSE(atlas_->Place(late, place, &uploads_, &bytes_)) << "no room, and nothing gone";
  pictures.resize(pictures.size() / 2);
  atlas_->BeginFrame();
  EXPECT_FALSE(atlas_->Place(late, place, &uploads_, &bytes_))
      << "pictures placed this frame keep their places until the next";
  atlas_->BeginFrame();
  EXPECT_TRUE(atlas_->Place(late, place, &uploads_, &bytes_));
  for (const auto& p : pictures) EXPECT_TRUE(atlas_->Place(p, place, &uploads_, &bytes_));
}

}  // namespace
}  // namespace gz::gl::detail
