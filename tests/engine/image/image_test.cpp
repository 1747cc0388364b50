/*
 * Checks how Image lays out, clips and converts its pixels. The tests change or copy images, then
 * read them back with GetPixel, going to the raw bytes where layout or alpha matters. Copies are
 * compared with a generated source picture at shifted coordinates. Each test builds its own images
 * and depends on no other.
 */
#include "engine/image/image.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/image/pattern.h"

namespace gz {
namespace {

using test::Pattern;

TEST(Image, PixelsAreBottomUpAndTightlyPacked) {
  Image img(5, 3, PixelFormat::RGB8);
  EXPECT_EQ(img.SizeBytes(), 5u * 3u * 3u);
  img.SetPixel(0, 0, Color::Red());    // bottom-left: the very first bytes
  img.SetPixel(4, 2, Color::Blue());   // top-right: the very last bytes
  EXPECT_EQ(img.Data()[0], 255);
  // Byte 44 is the blue of pixel (4, 2) and byte 42 its red: channels are stored in R, G, B order
  // with no padding after a row.
  EXPECT_EQ(img.Data()[img.SizeBytes() - 1], 255);
  EXPECT_EQ(img.Data()[img.SizeBytes() - 3], 0);
  EXPECT_EQ(img.GetPixel(4, 2), Color::Blue());
  EXPECT_EQ(img.GetPixel(2, 1), Color::Black());
  // RGB8 has no alpha to keep; outside the picture reads transparent and writes are ignored.
  img.SetPixel(1, 1, Color(1, 1, 1, 0.25f));
  EXPECT_EQ(img.GetPixel(1, 1), Color::White());
  img.SetPixel(5, 0, Color::White());
  EXPECT_EQ(img.GetPixel(5, 0), Color::Clear());
  EXPECT_EQ(img.GetPixel(-1, 0), Color::Clear());
}

TEST(Image, FillAndFillRectClip) {
  Image img(8, 6, PixelFormat::RGBA8, Color::Green());
  EXPECT_EQ(img.GetPixel(7, 5), Color::Green());
  // Clipped to the 8 by 6 image, the rectangle covers x 6 to 7 and y 4 to 5. The fill replaces the
  // green instead of blending, and alpha 0.5 is stored as 128.
  img.FillRect({6, 4, 10, 10}, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(img.GetPixel(5, 5), Color::Green());
  EXPECT_EQ(img.GetPixel(6, 4), Color::Bytes(255, 0, 0, 128));
  EXPECT_EQ(img.GetPixel(7, 5), Color::Bytes(255, 0, 0, 128));
  EXPECT_EQ(img.GetPixel(7, 3), Color::Green());
}

TEST(Image, CropCopiesTheSubRectangleClipped) {
  const Image src = Pattern(9, 7, PixelFormat::RGBA8);
  const Image part = src.Crop({2, 3, 4, 2});
  ASSERT_EQ(part.Width(), 4);
  ASSERT_EQ(part.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(part.GetPixel(x, y), src.GetPixel(x + 2, y + 3)) << x << "," << y;
  // Clipping leaves 9 - 7 = 2 columns and 7 - 5 = 2 rows.
  const Image edge = src.Crop({7, 5, 10, 10});
  EXPECT_EQ(edge.Width(), 2);
  EXPECT_EQ(edge.Height(), 2);
  EXPECT_EQ(edge.GetPixel(1, 1), src.GetPixel(8, 6));
  EXPECT_TRUE(src.Crop({20, 20, 3, 3}).IsEmpty());
}

TEST(Image, BlitClipsOnBothSidesAndConvertsFormats) {
  const Image src = Pattern(4, 4, PixelFormat::RGB8);
  Image dst(5, 5, PixelFormat::RGBA8, Color::Clear());
  dst.Blit(src, -1, 3);  // the left column and the top two rows of src fall outside
  EXPECT_EQ(dst.GetPixel(0, 3), src.GetPixel(1, 0));
  EXPECT_EQ(dst.GetPixel(2, 4), src.GetPixel(3, 1));
  EXPECT_EQ(dst.GetPixel(3, 3), Color::Clear());
  EXPECT_EQ(dst.GetPixel(0, 2), Color::Clear());
  EXPECT_EQ(dst.PixelAt(0, 3)[3], 255);  // RGB becomes opaque
  // A source rectangle partly outside its image moves the copy by as much as it was clipped.
  Image dst2(5, 5, PixelFormat::RGB8);
  // Of source columns -2 to 0 only column 0 exists; it keeps its place in the rectangle and lands
  // at x = 2, leaving x = 0 and 1 untouched.
  dst2.Blit(src, PixelRect{-2, 1, 3, 2}, 0, 0);
  EXPECT_EQ(dst2.GetPixel(2, 0), src.GetPixel(0, 1));
  EXPECT_EQ(dst2.GetPixel(2, 1), src.GetPixel(0, 2));
  EXPECT_EQ(dst2.GetPixel(1, 0), Color::Black());
}

TEST(Image, ConversionAndFlip) {
  const Image rgba = Pattern(3, 4, PixelFormat::RGBA8);
  const Image rgb = rgba.Converted(PixelFormat::RGB8);
  EXPECT_EQ(rgb.Format(), PixelFormat::RGB8);
  EXPECT_EQ(rgb.GetPixel(2, 3), rgba.GetPixel(2, 3).WithAlpha(1));
  EXPECT_EQ(rgb.Converted(PixelFormat::RGBA8), rgba.Converted(PixelFormat::RGB8).Converted(PixelFormat::RGBA8));
  Image flipped = rgba;
  flipped.FlipVertically();
  // With four rows, row y moves to 3 - y.
  EXPECT_EQ(flipped.GetPixel(1, 0), rgba.GetPixel(1, 3));
  EXPECT_EQ(flipped.GetPixel(1, 1), rgba.GetPixel(1, 2));
  flipped.FlipVertically();
  EXPECT_EQ(flipped, rgba);
}

TEST(Image, FromPixelsChecksTheByteCount) {
  // Parentheses matter: this is twelve bytes of value 7, just enough for 2 by 2 in RGB8. RGBA8
  // would need 16, so the second FromPixels returns an empty image and logs.
  const std::vector<uint8_t> bytes(2 * 2 * 3, 7);
  const Image ok = Image::FromPixels(2, 2, PixelFormat::RGB8, bytes);
  EXPECT_EQ(ok.Width(), 2);
  EXPECT_EQ(ok.PixelAt(1, 1)[2], 7);
  LogCapture log;
  EXPECT_TRUE(Image::FromPixels(2, 2, PixelFormat::RGBA8, bytes).IsEmpty());
  EXPECT_TRUE(log.Contains("Image::FromPixels"));
}

}  // namespace
}  // namespace gz
