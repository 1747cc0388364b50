#pragma once
// One font file through FreeType: glyph lookup, rasterisation at a pixel size, advances, kerning,
// line metrics, and — for colour emoji — the font's ligatures that join code-point sequences
// (flags, skin tones, families) into one picture.
//
// Colour emoji fonts hold bitmaps at fixed sizes (Noto Color Emoji: 109 pixels per em). They are
// loaded at their nearest size and the bitmap is scaled to the asked size here.
//
// All glyph bitmaps are RGBA8 with premultiplied alpha: an outline glyph is white times its
// coverage, (c, c, c, c); a colour glyph keeps its colours. Rows are bottom-up like every Image.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/image/image.h"

namespace gz {

struct GlyphBitmap {
  Image pixels;       // empty for blank glyphs (space)
  int left = 0;       // pixels from the pen to the bitmap's left edge
  int top = 0;        // pixels from the baseline up to the bitmap's top row
  float advance = 0;  // pixels the pen moves after this glyph
  bool color = false;
};

struct FontMetrics {
  float ascender = 0;    // pixels above the baseline
  float descender = 0;   // pixels below it (negative)
  float line_height = 0; // baseline to baseline
};

class Font {
 public:
  // ---- Loading -------------------------------------------------------------------------
  // nullptr and an error line when the file is missing or not a font FreeType reads.
  static std::shared_ptr<Font> Load(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Path() const { return path_; }
  std::string FamilyName() const;
  // A process-wide number, so glyph caches can tell fonts apart.
  int Id() const { return id_; }
  // A colour bitmap font (emoji) rather than outlines.
  bool IsColor() const;
  // Bitmap fonts: the pixels per em of their bitmaps (drawn there without scaling); 0 for outlines.
  int NativePixelSize() const;

  // ---- Glyphs --------------------------------------------------------------------------
  // The glyph of a code point; 0 when the font has none.
  uint32_t GlyphIndex(char32_t cp) const;
  bool HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }
  GlyphBitmap Rasterize(uint32_t glyph, int pixel_size) const;
  float Advance(uint32_t glyph, int pixel_size) const;
  // Extra pen movement between two glyphs (negative pulls them together); 0 without kerning data.
  float Kerning(uint32_t left, uint32_t right, int pixel_size) const;
  FontMetrics Metrics(int pixel_size) const;

  // ---- Ligatures -----------------------------------------------------------------------
  // The font's longest ligature that starts at glyphs[0] and covers at least two glyphs;
  // returns it and how many glyphs it covers in `consumed`, or 0 when there is none.
  uint32_t FindLigature(std::span<const uint32_t> glyphs, int* consumed) const;

 private:
  Font() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  std::string path_;
  int id_ = 0;
};

}  // namespace gz
