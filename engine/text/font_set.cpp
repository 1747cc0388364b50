/*
 * Turns UTF-8 text into placed glyph quads. Layout and Measure share the first steps: Shape picks
 * a font and glyph for each piece of text, then BreakLines splits the result into lines, so a
 * measured block breaks where the drawn one does. Measure stops there with advances alone, while
 * Layout moves a pen along each line and gets bitmaps through Rasterised. Shaping and breaking use
 * a whole-pixel raster size, and the factor k converts to the fractional size asked for.
 */
#include "engine/text/font_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/text/detail/clusters.h"
#include "engine/text/utf8.h"

namespace gz {

// One shaped glyph. The font pointer borrows from the FontSet, so it must not outlive the set; a
// newline entry has no font and no advance.
struct FontSet::Glyph {
  const Font* font = nullptr;
  uint32_t index = 0;
  float advance = 0;   // raster pixels
  float kern = 0;      // added before this glyph when it follows one of the same font
  char32_t cp = 0;
  bool space = false;   // a break opportunity, drawn as nothing
  bool newline = false;
  bool emoji = false;
};

struct FontSet::Line {
  size_t begin = 0, end = 0;  // glyph range, trailing spaces excluded
  float width = 0;            // raster pixels
};

std::unique_ptr<FontSet> FontSet::Load(const FontSetDef& def) {
  std::unique_ptr<FontSet> set(new FontSet());
  set->regular_ = Font::Load(def.regular);
  if (!set->regular_) {
    Log::Error("FontSet: the regular font '" + def.regular + "' does not load; no text can be laid out");
    return nullptr;
  }
  // A role that does not load shares the regular font, so all four pointers are set after Load and
  // the other methods dereference them unchecked.
  auto optional = [&](const std::string& path, const char* role) {
    std::shared_ptr<Font> f = Font::Load(path);
    if (!f) Log::Warning(std::string("FontSet: no ") + role + " font; the regular font stands in");
    return f ? f : set->regular_;
  };
  set->bold_ = optional(def.bold, "bold");
  set->emoji_ = optional(def.emoji, "emoji");
  set->fallback_ = optional(def.fallback, "fallback");
  set->atlas_ = GlyphAtlas(def.atlas);
  return set;
}

// The fallback is asked before the emoji font, so a symbol both contain is drawn as text. Shape
// tries the emoji font for emoji clusters before coming here.
const Font& FontSet::FontFor(char32_t cp, FontStyle style) const {
  const Font& primary = Primary(style);
  if (primary.HasGlyph(cp)) return primary;
  if (fallback_->HasGlyph(cp)) return *fallback_;
  if (emoji_->HasGlyph(cp)) return *emoji_;
  return primary;  // its missing-glyph box shows that something is missing
}

FontMetrics FontSet::Metrics(const TextStyle& style) const {
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  // Corrects for the rounding: size 20.4 rasterises at 20 and k is 1.02.
  const float k = style.size / px;
  FontMetrics m = Primary(style.style).Metrics(px);
  return {m.ascender * k, m.descender * k, m.line_height * k};
}

// Advances do not depend on the atlas, so this cache survives an atlas clear.
float FontSet::AdvanceOf(const Font& font, uint32_t glyph, int pixel_size) {
  const auto key = std::make_tuple(font.Id(), glyph, pixel_size);
  auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  const float a = font.Advance(glyph, pixel_size);
  advances_.emplace(key, a);
  return a;
}

const FontSet::Cached& FontSet::Rasterised(const Font& font, uint32_t glyph, int pixel_size) {
  // Clearing the atlas makes the cached slots meaningless, so they go too. Growth keeps pixel
  // positions, which is why the clear count is compared and not the generation.
  if (cache_generation_ != atlas_.ClearCount()) {
    glyphs_.clear();
    cache_generation_ = atlas_.ClearCount();
  }
  const auto key = std::make_tuple(font.Id(), glyph, pixel_size);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  const GlyphBitmap bm = font.Rasterize(glyph, pixel_size);
  Cached c;
  // A blank or oversized glyph is cached with its empty slot as well, so it is not rasterised
  // again on each use.
  c.slot = atlas_.Insert(bm.pixels);
  c.left = bm.left;
  c.top = bm.top;
  c.color = bm.color;
  return glyphs_.emplace(key, c).first->second;
}

std::vector<FontSet::Glyph> FontSet::Shape(std::u32string_view text, FontStyle style, int px) {
  std::vector<Glyph> out;
  auto push = [&](const Font& font, uint32_t index, char32_t cp, bool emoji) {
    Glyph g;
    g.font = &font;
    g.index = index;
    g.cp = cp;
    g.emoji = emoji;
    g.advance = AdvanceOf(font, index, px);
    // Kerning pairs glyph ids of a single font; ids from two fonts have no relation.
    if (!out.empty() && out.back().font == &font && !out.back().newline)
      g.kern = font.Kerning(out.back().index, index, px);
    out.push_back(g);
  };

  for (const detail::Cluster& c : detail::SegmentClusters(text)) {
    const char32_t base = text[c.begin];
    if (base == '\n') {
      Glyph g;
      g.newline = true;
      g.cp = base;
      out.push_back(g);
      continue;
    }
    if (base == '\r') continue;  // "\r\n" is one break; the "\n" makes it
    // An emoji whose base the emoji font lacks goes on to the ordinary text path below.
    if (c.emoji && emoji_->HasGlyph(base)) {
      // The emoji font joins sequences by ligature; selectors are not in its character map.
      std::vector<uint32_t> ids;
      // Runs parallel to ids; selectors are left out of both, so one index serves the two.
      std::vector<char32_t> cps;
      for (size_t i = c.begin; i < c.end; ++i) {
        if (text[i] == detail::kEmojiPresentation || text[i] == detail::kTextPresentation) continue;
        ids.push_back(emoji_->GlyphIndex(text[i]));
        cps.push_back(text[i]);
      }
      // Tries the longest ligature at each position. If a person, joiner, hand and skin tone have
      // no common picture but hand and tone do, the person is pushed, the joiner skipped, and the
      // last two become one glyph.
      for (size_t i = 0; i < ids.size();) {
        int used = 0;
        const uint32_t lig = emoji_->FindLigature(std::span(ids).subspan(i), &used);
        if (lig) {
          push(*emoji_, lig, cps[i], true);
          i += used;
          continue;
        }
        // No picture for the whole sequence: show its parts, as phones do.
        if (ids[i] != 0 && cps[i] != detail::kZeroWidthJoiner) push(*emoji_, ids[i], cps[i], true);
        ++i;
      }
      continue;
    }
    for (size_t i = c.begin; i < c.end; ++i) {
      const char32_t cp = text[i] == '\t' ? U' ' : text[i];
      if (detail::IsInvisibleControl(cp)) continue;
      const Font& font = FontFor(cp, style);
      push(font, font.GlyphIndex(cp), cp, false);
      // Only these two characters allow a break; a no-break space is not marked.
      out.back().space = cp == U' ' || cp == 0x3000;
    }
  }
  return out;
}

// Fills lines greedily, in raster pixels. At least one line comes back even for empty text, and
// the callers' lines.size() - 1 relies on that.
std::vector<FontSet::Line> FontSet::BreakLines(const std::vector<Glyph>& glyphs, float wrap) const {
  std::vector<Line> lines;
  // The width of [b, e) without its trailing spaces; the first glyph's kerning does not count.
  auto width_of = [&](size_t b, size_t e) {
    while (e > b && glyphs[e - 1].space) --e;
    float w = 0;
    for (size_t i = b; i < e; ++i) w += (i > b ? glyphs[i].kern : 0) + glyphs[i].advance;
    return std::pair{e, w};
  };
  auto finish = [&](size_t b, size_t e) {
    const auto [end, w] = width_of(b, e);
    lines.push_back({b, end, w});
  };
  auto skip_spaces = [&](size_t i) {
    while (i < glyphs.size() && glyphs[i].space) ++i;
    return i;
  };

  size_t start = 0;
  // SIZE_MAX means the current line has no space to break at yet.
  size_t last_space = SIZE_MAX;
  float x = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    if (g.newline) {
      finish(start, i);
      start = i + 1;
      x = 0;
      last_space = SIZE_MAX;
      continue;
    }
    const float adv = (i > start ? g.kern : 0) + g.advance;
    // Spaces do not trigger a wrap, since trailing ones are not counted in the width. The i >
    // start test gives each line at least one glyph, so a tiny width cannot stall the loop.
    if (wrap > 0 && !g.space && i > start && x + adv > wrap) {
      if (last_space != SIZE_MAX && last_space >= start) {
        finish(start, last_space);  // the word moves down whole
        start = skip_spaces(last_space);
      } else {
        finish(start, i);  // a word wider than the line breaks between letters
        start = i;
      }
      last_space = SIZE_MAX;
      // Glyphs already passed may have moved down with the word, so x is measured afresh. With
      // advances of 10, no kerning and wrap 45, "ab cde" overflows at d: the first line is "ab", c
      // moves down, and x becomes 10 + 10 = 20.
      x = start < i ? width_of(start, i).second : 0;
      if (start < i) x += glyphs[i].kern;
      x += g.advance;
      if (g.space) last_space = i;
      continue;
    }
    if (g.space) last_space = i;
    x += adv;
  }
  // Closes the last line; text ending in a newline therefore gets a final empty line.
  finish(start, glyphs.size());
  return lines;
}

Vec2 FontSet::Measure(std::string_view utf8, const TextStyle& style) {
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  const float k = style.size / px;
  const std::vector<Glyph> glyphs = Shape(DecodeUtf8(utf8), style.style, px);
  // The wrap width is brought into raster pixels: 204 at k = 1.02 becomes 200.
  const std::vector<Line> lines = BreakLines(glyphs, style.wrap_width / k);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  const FontMetrics m = Metrics(style);
  const float h = m.ascender - m.descender + (lines.size() - 1) * m.line_height * style.line_spacing;
  return {w * k, h};
}

TextLayout FontSet::Layout(std::string_view utf8, const Rect& box, const TextStyle& style) {
  TextLayout out;
  const int px = std::max(1, static_cast<int>(std::lround(style.size)));
  const float k = style.size / px;
  const std::vector<Glyph> glyphs = Shape(DecodeUtf8(utf8), style.style, px);
  const std::vector<Line> lines = BreakLines(glyphs, style.wrap_width / k);
  const FontMetrics m = Metrics(style);
  const float line_step = m.line_height * style.line_spacing;
  const float block_h = m.ascender - m.descender + (lines.size() - 1) * line_step;

  float block_top = box.y + box.height;
  // With y up, a block 40 high in a box from 0 to 100 gets its top at 70, leaving 30 on either
  // side.
  if (style.vertical_align == TextVerticalAlign::Middle) block_top = box.y + (box.height + block_h) * 0.5f;
  else if (style.vertical_align == TextVerticalAlign::Bottom) block_top = box.y + block_h;

  std::vector<AtlasSlot> slots;  // UVs are made at the end: a page may grow while glyphs are added
  float min_x = box.x + box.width, max_x = box.x;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float width = line.width * k;
    float x = box.x;
    if (style.align == TextAlign::Center) x = box.x + (box.width - width) * 0.5f;
    else if (style.align == TextAlign::Right) x = box.x + box.width - width;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x + width);
    // Whole-pixel pen origins keep glyph edges crisp; the pen itself moves by exact advances.
    const float baseline = std::round(block_top - m.ascender - li * line_step);
    float pen = std::round(x);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = glyphs[i];
      // The first glyph's kerning is left out, as in BreakLines, so the pen ends where the line
      // width says.
      if (i > line.begin) pen += g.kern * k;
      if (!g.space) {
        const Cached& c = Rasterised(*g.font, g.index, px);
        // A glyph without a slot makes no quad, but the pen still advances past it.
        if (c.slot.Valid()) {
          GlyphQuad q;
          // The rectangle starts at its bottom edge: a top of 20 and height of 24 put it 4 pixels
          // below the baseline, before scaling.
          q.screen = {std::round(pen) + c.left * k, baseline + (c.top - c.slot.rect.height) * k,
                      c.slot.rect.width * k, c.slot.rect.height * k};
          q.page = c.slot.page;
          q.color = c.color;
          q.codepoint = g.cp;
          out.quads.push_back(q);
          slots.push_back(c.slot);
        }
      }
      pen += g.advance * k;
    }
  }
  for (size_t i = 0; i < out.quads.size(); ++i) out.quads[i].uv = atlas_.UvRect(slots[i]);
  out.line_count = static_cast<int>(lines.size());
  out.bounds = {lines.empty() ? box.x : min_x, block_top - block_h, std::max(0.0f, max_x - min_x), block_h};
  // Growing or clearing the atlas raises this number, so whoever keeps a layout can tell that its
  // UVs are stale.
  out.atlas_generation = atlas_.Generation();
  return out;
}

}  // namespace gz
