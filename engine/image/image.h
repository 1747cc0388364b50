#pragma once
// A picture in memory: width × height pixels of RGBA8 or RGB8, tightly packed (no row padding),
// rows stored bottom-up — row 0 is the bottom of the picture, as the engine's screen and texture
// coordinates have their origin at the bottom-left. That way a texture upload and a frame-buffer
// read need no flip; only PNG files (top-down by nature) are flipped, in png.cpp.
//
// Colours cross the API as gz::Color (channels in [0, 1]); bytes are 0–255 with straight alpha.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/image/pixel_rect.h"
#include "engine/math/color.h"

namespace gz {

enum class PixelFormat : uint8_t {
  RGBA8,  // 4 bytes a pixel: r, g, b, a
  RGB8,   // 3 bytes a pixel: r, g, b (alpha reads as 1)
};

// Bytes per pixel of a format: 4 or 3.
constexpr int BytesPerPixel(PixelFormat f) { return f == PixelFormat::RGBA8 ? 4 : 3; }
const char* PixelFormatName(PixelFormat f);

class Image {
 public:
  // ---- Making --------------------------------------------------------------------------
  Image() = default;  // empty: 0 × 0, what failed loads return
  // A picture filled with one colour (transparent black by default). Sizes below 1 give an empty image.
  Image(int width, int height, PixelFormat format = PixelFormat::RGBA8, Color fill = Color::Clear());
  // Copies bytes laid out as this class lays them out (bottom-up rows, tightly packed);
  // returns an empty image and logs when the byte count does not match.
  static Image FromPixels(int width, int height, PixelFormat format, std::span<const uint8_t> bytes);

  // ---- Shape ---------------------------------------------------------------------------
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  int BytesPerPixel() const { return gz::BytesPerPixel(format_); }
  int RowBytes() const { return width_ * BytesPerPixel(); }
  PixelRect Bounds() const { return {0, 0, width_, height_}; }

  // ---- Bytes ---------------------------------------------------------------------------
  uint8_t* Data() { return pixels_.data(); }
  const uint8_t* Data() const { return pixels_.data(); }
  size_t SizeBytes() const { return pixels_.size(); }
  std::span<const uint8_t> Bytes() const { return pixels_; }
  // Row y, counted from the bottom.
  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * RowBytes(); }
  uint8_t* PixelAt(int x, int y) { return Row(y) + static_cast<size_t>(x) * BytesPerPixel(); }
  const uint8_t* PixelAt(int x, int y) const { return Row(y) + static_cast<size_t>(x) * BytesPerPixel(); }

  // ---- Pixels --------------------------------------------------------------------------
  // The colour at (x, y) from the bottom-left; outside the picture: transparent black.
  Color GetPixel(int x, int y) const;
  // Sets one pixel (RGB8 drops alpha); a point outside the picture is ignored.
  void SetPixel(int x, int y, Color c);
  // Every pixel to one colour.
  void Fill(Color c);
  // One colour over a rectangle, clipped to the picture.
  void FillRect(const PixelRect& r, Color c);

  // ---- Copies --------------------------------------------------------------------------
  // A new picture of the part inside `r` (clipped to this one; empty if nothing is left).
  Image Crop(const PixelRect& r) const;
  // Copies `src` (all of it, or `src_rect` of it) with its bottom-left at (x, y), clipped;
  // converts between RGB8 and RGBA8 when the formats differ.
  void Blit(const Image& src, int x, int y);
  void Blit(const Image& src, const PixelRect& src_rect, int x, int y);
  // The same picture in another format (RGBA8 → RGB8 drops alpha; RGB8 → RGBA8 makes it opaque).
  Image Converted(PixelFormat format) const;
  // Upside down, in place: for data that comes top-down from outside the engine.
  void FlipVertically();

  // Same size, format and bytes.
  bool operator==(const Image& o) const = default;

 private:
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  std::vector<uint8_t> pixels_;
};

}  // namespace gz
