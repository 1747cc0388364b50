#include "engine/paint/paint_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/paint/brush_mask.h"
#include "engine/paint/detail/blend_row.h"

namespace gz {
namespace {

// A picture with a different colour in every pixel, so erasing must bring back each one exactly.
Image Pattern(int w, int h) {
  Image img(w, h, PixelFormat::RGBA8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(x * 3);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(x + y);
      p[3] = 255;
    }
  return img;
}

bool SamePixel(const Image& a, const Image& b, int x, int y) {
  return std::equal(a.PixelAt(x, y), a.PixelAt(x, y) + 4, b.PixelAt(x, y));
}

struct StampCase {
  const char* name;
  Vec2 uv;
  float radius;
};

class StampFootprint : public ::testing::TestWithParam<StampCase> {};

// The one rule of a stamp: it changes the canvas inside its radius and nowhere else, and the dirty
// rectangle holds every change.
TEST_P(StampFootprint, ChangesOnlyInsideTheRadiusAndTheDirtyRectCoversIt) {
  const StampCase c = GetParam();
  PaintCanvas canvas(Pattern(160, 120));
  canvas.ClearDirty();
  ASSERT_TRUE(canvas.Stamp(c.uv, Color::Red(), c.radius));
  const Vec2 centre{c.uv.x * canvas.Width(), c.uv.y * canvas.Height()};
  const PixelRect dirty = canvas.DirtyRect();
  int changed = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      if (SamePixel(canvas.Pixels(), canvas.InitialPicture(), x, y)) continue;
      ++changed;
      const float d = Vec2::Distance({x + 0.5f, y + 0.5f}, centre);
      // The centre snaps to a pixel centre: at most half a pixel diagonal off.
      EXPECT_LT(d, c.radius + 0.71f) << x << "," << y;
      EXPECT_TRUE(dirty.Contains(x, y)) << x << "," << y;
    }
  EXPECT_GT(changed, 0);
  EXPECT_TRUE(canvas.Pixels().Bounds().Contains(dirty));
  // The dirty rectangle is tight: no wider than the stamp's square.
  EXPECT_LE(dirty.width, 2 * static_cast<int>(std::ceil(c.radius)) + 1);
  EXPECT_LE(dirty.height, 2 * static_cast<int>(std::ceil(c.radius)) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampFootprint,
    ::testing::Values(StampCase{"PixelCentre", {80.5f / 160, 60.5f / 120}, 12.0f},
                      StampCase{"BetweenPixels", {0.3f, 0.7f}, 7.3f},
                      StampCase{"Tiny", {0.5f, 0.5f}, 1.0f},
                      StampCase{"OverTheLeftEdge", {0.01f, 0.5f}, 10.0f},
                      StampCase{"OverTheTopRightCorner", {0.99f, 0.995f}, 15.0f},
                      StampCase{"CentreJustOutside", {-0.02f, 0.5f}, 9.0f}),
    [](const ::testing::TestParamInfo<StampCase>& p) { return std::string(p.param.name); });

TEST(PaintCanvas, FullStrengthCoreIsTheColourAndEdgesBlend) {
  PaintCanvas canvas({.width = 64, .height = 64, .fill = Color::White(), .hardness = 0.5f});
  ASSERT_TRUE(canvas.Stamp({32.5f / 64, 32.5f / 64}, Color::Blue(), 10));
  EXPECT_EQ(canvas.Pixels().GetPixel(32, 32), Color::Blue());
  EXPECT_EQ(canvas.Pixels().GetPixel(36, 32), Color::Blue());  // inside half the radius
  const Color edge = canvas.Pixels().GetPixel(40, 32);          // 0.8 radii: partly blue
  EXPECT_GT(edge.r, 0.05f);
  EXPECT_LT(edge.r, 0.95f);
  EXPECT_EQ(canvas.Pixels().GetPixel(42, 32), Color::White());  // at the radius: untouched

  // Alpha is brush strength: half-strength red over white lands halfway.
  PaintCanvas soft({.width = 16, .height = 16});
  soft.Stamp({8.5f / 16, 8.5f / 16}, Color(1, 0, 0, 0.5f), 4);
  const Color mid = soft.Pixels().GetPixel(8, 8);
  EXPECT_NEAR(mid.r, 1.0f, 1.0f / 255);
  EXPECT_NEAR(mid.g, 0.5f, 2.0f / 255);
  EXPECT_NEAR(mid.a, 1.0f, 1.0f / 255);
}

TEST(PaintCanvas, ScaleIsAFractionOfTheCanvasWidth) {
  PaintCanvas canvas({.width = 200, .height = 100});
  canvas.StampScaled({100.5f / 200, 50.5f / 100}, Color::Black(), 0.05f);  // radius 10 px, also vertically
  const Image& px = canvas.Pixels();
  EXPECT_NE(px.GetPixel(109, 50), Color::White());
  EXPECT_NE(px.GetPixel(100, 41), Color::White());
  EXPECT_EQ(px.GetPixel(110, 50), Color::White());
  EXPECT_EQ(px.GetPixel(100, 60), Color::White());
}

TEST(PaintCanvas, MissesAndEmptyStampsChangeNothing) {
  PaintCanvas canvas({.width = 32, .height = 32});
  canvas.ClearDirty();
  EXPECT_FALSE(canvas.Stamp({2.0f, 0.5f}, Color::Red(), 5));
  EXPECT_FALSE(canvas.Stamp({0.5f, 0.5f}, Color::Red(), 0));
  EXPECT_FALSE(canvas.Stamp({NAN, 0.5f}, Color::Red(), 5));
  EXPECT_FALSE(canvas.Stamp({0.5f, 0.5f}, Color::Red(), NAN));
  EXPECT_FALSE(canvas.Stamp({0.5f, 0.5f}, Color::Red(), INFINITY));
  EXPECT_TRUE(canvas.Stamp({0.5f, 0.5f}, Color(1, 0, 0, 0), 5));  // lands, invisible
  EXPECT_FALSE(canvas.IsDirty());
  EXPECT_EQ(canvas.Pixels(), canvas.InitialPicture());
}

// A radius from outside (a brush size in a file, a pinch gone wild) must not size the mask: a
// huge one stamps as the largest brush, which still covers a small canvas whole.
TEST(PaintCanvas, AHugeRadiusStampsAsTheLargestBrush) {
  for (const float radius : {1e9f, 3e38f, kMaxBrushRadius * 2, 1e5f}) {
    PaintCanvas canvas({.width = 64, .height = 32});
    ASSERT_TRUE(canvas.Stamp({0.5f, 0.5f}, Color::Red(), radius)) << radius;
    EXPECT_EQ(canvas.Pixels(), Image(64, 32, PixelFormat::RGBA8, Color::Red())) << radius;
  }
  EXPECT_LE(SoftBrushMask(1e9f, 0.5f)->size, 2 * static_cast<int>(kMaxBrushRadius) + 1);
}

TEST(PaintCanvas, EraserBlendsBackToTheInitialPicture) {
  PaintCanvas canvas(Pattern(96, 96));
  for (int i = 0; i < 20; ++i) canvas.Stamp({0.3f + i * 0.02f, 0.5f}, Color(0.9f, 0.1f, 0.7f), 6);
  ASSERT_NE(canvas.Pixels(), canvas.InitialPicture());
  canvas.SetEraser(true);
  // Erase the left end only: it comes back exactly, the right end keeps its paint.
  canvas.Stamp({0.3f, 0.5f}, Color::White(), 14);
  for (int y = 40; y < 56; ++y)
    for (int x = 24; x < 32; ++x) EXPECT_TRUE(SamePixel(canvas.Pixels(), canvas.InitialPicture(), x, y));
  EXPECT_FALSE(SamePixel(canvas.Pixels(), canvas.InitialPicture(), 65, 48));
  // A wide enough eraser (its full-strength core over all the paint) restores every pixel.
  canvas.Stamp({0.5f, 0.5f}, Color::White(), 80);
  EXPECT_EQ(canvas.Pixels(), canvas.InitialPicture());
}

TEST(PaintCanvas, ResetRestoresEverythingAndDirtiesTheWholeCanvas) {
  PaintCanvas canvas(Pattern(50, 40));
  canvas.Stamp({0.2f, 0.2f}, Color::Green(), 6);
  canvas.Stamp({0.8f, 0.9f}, Color::Blue(), 9);
  canvas.ClearDirty();
  canvas.Reset();
  EXPECT_EQ(canvas.Pixels(), canvas.InitialPicture());
  EXPECT_EQ(canvas.DirtyRect(), canvas.Pixels().Bounds());
}

TEST(PaintCanvas, DirtyRectIsTheUnionSinceTheLastClear) {
  PaintCanvas canvas({.width = 100, .height = 100});
  EXPECT_TRUE(canvas.IsDirty());  // a new canvas has never been uploaded
  canvas.ClearDirty();
  canvas.Stamp({20.5f / 100, 30.5f / 100}, Color::Red(), 3);
  const PixelRect first = canvas.DirtyRect();
  EXPECT_EQ(first, (PixelRect{18, 28, 5, 5}));
  canvas.Stamp({70.5f / 100, 80.5f / 100}, Color::Red(), 3);
  EXPECT_EQ(canvas.DirtyRect(), (PixelRect{18, 28, 55, 55}));
  canvas.ClearDirty();
  EXPECT_FALSE(canvas.IsDirty());
}

TEST(BrushMask, SharedPerRadiusAndFallsOffToZeroAtTheRadius) {
  const auto a = SoftBrushMask(20.1f, 0.5f);
  EXPECT_EQ(a, SoftBrushMask(20.1f, 0.5f));
  EXPECT_NE(a, SoftBrushMask(24.0f, 0.5f));
  EXPECT_EQ(a->WeightAt(0, 0), 128);
  EXPECT_EQ(a->WeightAt(10, 0), 128);
  EXPECT_EQ(a->WeightAt(0, 20), 0);
  EXPECT_GT(a->WeightAt(15, 0), a->WeightAt(17, 0));
  EXPECT_FLOAT_EQ(BrushFalloff(0.5f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(BrushFalloff(1.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(BrushFalloff(0.75f, 0.5f), 0.5f);
}

}  // namespace
}  // namespace gz

namespace gz {
namespace {

// The vector loops and their scalar tails must agree with the one formula, lane for lane, for
// every length (so each tail size is hit) and for weights and strengths at their ends.
TEST(BlendRow, MatchesTheFormulaInEveryLaneAndTail) {
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
  for (int count = 1; count <= 40; ++count) {
    for (int strength : {256, 255, 128, 1}) {
      std::vector<uint8_t> dst(count), target(count), weights(count);
      for (int i = 0; i < count; ++i) {
        dst[i] = static_cast<uint8_t>(next());
        target[i] = static_cast<uint8_t>(next());
        weights[i] = static_cast<uint8_t>(i % 3 == 0 ? 128 : next() % 129);
      }
      std::vector<uint8_t> expected(count);
      for (int i = 0; i < count; ++i) {
        const int w = strength == 256 ? weights[i] : (weights[i] * strength + 128) >> 8;
        expected[i] = static_cast<uint8_t>(dst[i] + (((target[i] - dst[i]) * w + 64) >> 7));
        if (w == 128) {
          EXPECT_EQ(expected[i], target[i]);
        }
      }
      if (strength == 256) detail::BlendRow(dst.data(), target.data(), weights.data(), count);
      else detail::BlendRowScaled(dst.data(), target.data(), weights.data(), count, strength);
      EXPECT_EQ(dst, expected) << "count " << count << " strength " << strength;
    }
  }
}

}  // namespace
}  // namespace gz
