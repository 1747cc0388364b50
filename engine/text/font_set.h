#pragma once
// The game's text: its fonts (Comic Neue regular and bold, colour emoji, DejaVu Sans for anything
// Comic Neue lacks), one glyph atlas, and layout of a UTF-8 string into glyph quads that a renderer
// batches into one draw per atlas page.
//
// Coordinates are screen pixels, origin bottom-left, y up; lines run downwards. Layout:
// - "\n" starts a new line; with a wrap width, lines also break at spaces (a word longer than the
//   width breaks between letters);
// - horizontal alignment per line, vertical alignment of the whole block within the box;
// - kerning where the font has a kerning table;
// - emoji (with variation selectors, skin tones, keycaps, flags and joined sequences the emoji
//   font has ligatures for) come from the colour font; everything else from the style's Comic Neue,
//   then DejaVu Sans, then the emoji font, else the primary font's missing-glyph box.
//
// A FontSet belongs to the main thread (its caches and atlas are not locked).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"

namespace gz {

enum class FontStyle { Regular, Bold };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 32;                 // pixels per em
  FontStyle style = FontStyle::Regular;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign vertical_align = TextVerticalAlign::Top;
  float wrap_width = 0;            // pixels; 0 never wraps
  float line_spacing = 1.0f;       // times the font's line height
};

struct GlyphQuad {
  Rect screen;         // pixels, origin bottom-left
  Rect uv;             // in the atlas page, v up
  int page = 0;        // atlas page (one texture each)
  bool color = false;  // a colour glyph (drawn as it is) rather than a mask (tinted)
  char32_t codepoint = 0;  // the first code point of the character, for tests and hit tests
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // one per visible character, in reading order
  Rect bounds;                   // the block of lines as placed in the box
  int line_count = 0;
  int atlas_generation = 0;      // the atlas's generation the UVs belong to
};

struct FontSetDef {
  std::string regular = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";
  std::string bold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::string fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  GlyphAtlasDef atlas;
};

class FontSet {
 public:
  // ---- Making --------------------------------------------------------------------------
  // nullptr when not even the regular font loads; a missing bold, emoji or fallback font logs a
  // warning and that role falls back to the regular font (emoji then draw as boxes).
  static std::unique_ptr<FontSet> Load(const FontSetDef& def = {});

  // ---- Layout --------------------------------------------------------------------------
  // Lays out `utf8` in `box` and rasterises any glyph not yet in the atlas.
  TextLayout Layout(std::string_view utf8, const Rect& box, const TextStyle& style);
  // The block's width (the widest line) and height, without touching the atlas.
  Vec2 Measure(std::string_view utf8, const TextStyle& style);

  // ---- Fonts and atlas -----------------------------------------------------------------
  GlyphAtlas& Atlas() { return atlas_; }
  const GlyphAtlas& Atlas() const { return atlas_; }
  // The font that draws `cp` on its own in a style (which fallback takes it).
  const Font& FontFor(char32_t cp, FontStyle style) const;
  const Font& EmojiFont() const { return *emoji_; }
  // Line metrics of a style at a size.
  FontMetrics Metrics(const TextStyle& style) const;

 private:
  struct Glyph;     // one glyph ready to place: font, index, advance, origin character
  struct Line;
  struct Cached {   // one rasterised glyph
    AtlasSlot slot;
    int left = 0, top = 0;
    bool color = false;
  };
  FontSet() = default;
  const Font& Primary(FontStyle style) const { return style == FontStyle::Bold ? *bold_ : *regular_; }
  std::vector<Glyph> Shape(std::u32string_view text, FontStyle style, int pixel_size);
  std::vector<Line> BreakLines(const std::vector<Glyph>& glyphs, float wrap_width) const;
  float AdvanceOf(const Font& font, uint32_t glyph, int pixel_size);
  const Cached& Rasterised(const Font& font, uint32_t glyph, int pixel_size);

  std::shared_ptr<Font> regular_, bold_, emoji_, fallback_;
  GlyphAtlas atlas_;
  int cache_generation_ = 0;
  std::map<std::tuple<int, uint32_t, int>, Cached> glyphs_;
  std::map<std::tuple<int, uint32_t, int>, float> advances_;
};

}  // namespace gz
