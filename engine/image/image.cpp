/*
 * Stores, fills, copies and converts blocks of pixels kept in one tightly packed byte vector.
 * Drawing calls clip their rectangle against Bounds() first, so the row copies below them need no
 * checks of their own. Crop goes through Blit, and Blit and Converted share ConvertPixels, the one
 * place where the two formats meet. Because rows have no padding, a row, or a whole picture, can
 * be handled as a single run of bytes.
 */
#include "engine/image/image.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace gz {

namespace {

// Red is the lowest byte of the packed value and alpha the highest. `out` needs room for 4 bytes
// with RGBA8, but only 3 are written for RGB8.
void ColorToBytes(Color c, PixelFormat f, uint8_t* out) {
  const uint32_t rgba = c.ToRGBA8();
  out[0] = rgba & 0xFF;
  out[1] = (rgba >> 8) & 0xFF;
  out[2] = (rgba >> 16) & 0xFF;
  if (f == PixelFormat::RGBA8) out[3] = (rgba >> 24) & 0xFF;
}

// Copies `count` pixels between formats; the common same-format case is a plain memcpy.
void ConvertPixels(const uint8_t* src, PixelFormat sf, uint8_t* dst, PixelFormat df, int count) {
  // The memcpy means `src` and `dst` must not overlap.
  if (sf == df) {
    std::memcpy(dst, src, static_cast<size_t>(count) * BytesPerPixel(sf));
    return;
  }
  if (sf == PixelFormat::RGBA8) {  // → RGB8
    for (int i = 0; i < count; ++i, src += 4, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  } else {  // RGB8 → RGBA8
    for (int i = 0; i < count; ++i, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
  }
}

}  // namespace

const char* PixelFormatName(PixelFormat f) { return f == PixelFormat::RGBA8 ? "RGBA8" : "RGB8"; }

Image::Image(int width, int height, PixelFormat format, Color fill) : format_(format) {
  // Returning before the sizes are set keeps width, height and buffer all at zero, so they agree.
  if (width < 1 || height < 1) return;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<size_t>(width) * height * gz::BytesPerPixel(format));
  // The buffer starts zeroed; skip a fill that would write zeros anyway.
  const uint32_t bytes = fill.ToRGBA8() & (format == PixelFormat::RGBA8 ? 0xFFFFFFFFu : 0x00FFFFFFu);
  // Alpha is masked off for RGB8: opaque black, 0xFF000000, counts as zero there and skips the
  // fill, but in RGBA8 its alpha bytes still have to be written.
  if (bytes != 0) Fill(fill);
}

Image Image::FromPixels(int width, int height, PixelFormat format, std::span<const uint8_t> bytes) {
  const size_t expected =
      width > 0 && height > 0 ? static_cast<size_t>(width) * height * gz::BytesPerPixel(format) : 0;
  // A size below 1 makes `expected` 0 and is refused too, even with an empty span.
  if (expected == 0 || bytes.size() != expected) {
    Log::Error("Image::FromPixels: " + std::to_string(bytes.size()) + " bytes do not make a " +
               std::to_string(width) + "x" + std::to_string(height) + " " + PixelFormatName(format) +
               " image (expected " + std::to_string(expected) + "); returning an empty image");
    return {};
  }
  Image img;
  img.width_ = width;
  img.height_ = height;
  img.format_ = format;
  img.pixels_.assign(bytes.begin(), bytes.end());
  return img;
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = PixelAt(x, y);
  return Color::Bytes(p[0], p[1], p[2], format_ == PixelFormat::RGBA8 ? p[3] : 255);
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ColorToBytes(c, format_, PixelAt(x, y));
}

void Image::Fill(Color c) { FillRect(Bounds(), c); }

void Image::FillRect(const PixelRect& r, Color c) {
  const PixelRect clip = PixelRect::Intersection(r, Bounds());
  if (clip.IsEmpty()) return;
  const int bpp = BytesPerPixel();
  uint8_t px[4];
  ColorToBytes(c, format_, px);
  // Fill one row, then copy it: memcpy beats a per-pixel loop on the tall rows of a screenshot.
  uint8_t* first = PixelAt(clip.x, clip.y);
  // `px` holds only `bpp` valid bytes, so RGB8 must copy 3 and not 4.
  for (int i = 0; i < clip.width; ++i) std::memcpy(first + i * bpp, px, bpp);
  const size_t n = static_cast<size_t>(clip.width) * bpp;
  for (int y = clip.y + 1; y < clip.Top(); ++y) std::memcpy(PixelAt(clip.x, y), first, n);
}

Image Image::Crop(const PixelRect& r) const {
  const PixelRect clip = PixelRect::Intersection(r, Bounds());
  if (clip.IsEmpty()) return {};
  Image out(clip.width, clip.height, format_);
  // `clip` already lies inside this picture and `out` has its size and format, so Blit cuts
  // nothing and copies plain rows.
  out.Blit(*this, clip, 0, 0);
  return out;
}

void Image::Blit(const Image& src, int x, int y) { Blit(src, src.Bounds(), x, y); }

void Image::Blit(const Image& src, const PixelRect& src_rect, int x, int y) {
  PixelRect s = PixelRect::Intersection(src_rect, src.Bounds());
  if (s.IsEmpty()) return;
  // Move the destination by as much as the source was clipped, then clip against this picture.
  x += s.x - src_rect.x;
  // A `src_rect` starting at x = -2 is cut to start at 0, so the destination moves right by 2 and
  // the remaining pixels land where they would have unclipped.
  y += s.y - src_rect.y;
  const PixelRect d = PixelRect::Intersection({x, y, s.width, s.height}, Bounds());
  if (d.IsEmpty()) return;
  // The reverse shift: with x = -3 the destination is cut to start at 0, so reading starts 3
  // columns further into the source. From here `d` holds the size to copy; the width and height in
  // `s` may be too large.
  s.x += d.x - x;
  s.y += d.y - y;
  for (int row = 0; row < d.height; ++row) {
    ConvertPixels(src.PixelAt(s.x, s.y + row), src.format_, PixelAt(d.x, d.y + row), format_, d.width);
  }
}

Image Image::Converted(PixelFormat format) const {
  if (format == format_) return *this;
  Image out(width_, height_, format);
  if (!IsEmpty()) ConvertPixels(Data(), format_, out.Data(), format, width_ * height_);
  return out;
}

void Image::FlipVertically() {
  const size_t n = RowBytes();
  std::vector<uint8_t> tmp(n);
  // With 5 rows this swaps 0 with 4 and 1 with 3, and leaves row 2 alone. An empty picture starts
  // with `hi` at -1 and never enters the loop.
  for (int lo = 0, hi = height_ - 1; lo < hi; ++lo, --hi) {
    std::memcpy(tmp.data(), Row(lo), n);
    std::memcpy(Row(lo), Row(hi), n);
    std::memcpy(Row(hi), tmp.data(), n);
  }
}

}  // namespace gz
