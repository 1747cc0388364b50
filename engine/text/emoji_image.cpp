/*
 * Turns an emoji sequence into a square picture with straight alpha. The UTF-8 and single code
 * point forms lead into the code point view form, which finds a glyph, rasterises it, scales it
 * and centres it. HasEmojiImage() uses the same glyph lookup, so it agrees with the renderer on
 * what the font has.
 */
#include "engine/text/emoji_image.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/detail/clusters.h"
#include "engine/text/detail/resample.h"
#include "engine/text/font.h"
#include "engine/text/font_set.h"
#include "engine/text/utf8.h"

namespace gz {

namespace {

const Font* EmojiFont() {
  // Loaded on first use and kept; a null result is kept too, so a failed load is not tried again.
  static const std::shared_ptr<Font> font = Font::Load(FontSetDef{}.emoji);
  return font.get();
}

// The font's picture for the emoji (a ligature for a sequence), 0 when it has none.
uint32_t EmojiGlyph(const Font& font, std::u32string_view codepoints) {
  std::vector<uint32_t> ids;
  // Presentation selectors are dropped so they can't break up a ligature match; zero-width joiners
  // stay in the sequence.
  for (char32_t cp : codepoints)
    if (cp != detail::kEmojiPresentation && cp != detail::kTextPresentation) ids.push_back(font.GlyphIndex(cp));
  if (ids.empty()) return 0;
  int used = 0;
  const uint32_t glyph = font.FindLigature(ids, &used);
  // Without a ligature the first code point stands for the whole sequence, and its glyph may
  // itself be 0.
  return glyph ? glyph : ids[0];
}

}  // namespace

bool HasEmojiImage(std::u32string_view codepoints) {
  const Font* font = EmojiFont();
  return font && !codepoints.empty() && EmojiGlyph(*font, codepoints) != 0;
}

Image RenderEmojiImage(std::u32string_view codepoints, int pixel_size) {
  const Font* font = EmojiFont();
  if (!font || pixel_size < 1 || codepoints.empty()) {
    Log::Warning("RenderEmojiImage: no emoji font, no code points or a size below 1; nothing drawn");
    return {};
  }
  const uint32_t glyph = EmojiGlyph(*font, codepoints);
  if (glyph == 0) {
    Log::Warning("RenderEmojiImage: the emoji font has no picture for U+" +
                 [&] { char b[16]; std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(codepoints[0])); return std::string(b); }());
    return {};
  }
  // Rasterise at the font's own bitmap size (read untouched), then scale once to fit.
  const int native = font->NativePixelSize() > 0 ? font->NativePixelSize() : pixel_size;
  const GlyphBitmap bm = font->Rasterize(glyph, native);
  if (bm.pixels.IsEmpty()) return {};
  // The longer side decides: a 136x128 bitmap at size 64 becomes 64x60, with 2 rows left above and
  // below. The minimum of 1 matters because the resampler returns an empty image for a zero side.
  const float fit = static_cast<float>(pixel_size) / std::max(bm.pixels.Width(), bm.pixels.Height());
  const int w = std::max(1, static_cast<int>(std::lround(bm.pixels.Width() * fit)));
  const int h = std::max(1, static_cast<int>(std::lround(bm.pixels.Height() * fit)));
  const Image scaled = detail::ResamplePremultiplied(bm.pixels, w, h);
  Image out(pixel_size, pixel_size, PixelFormat::RGBA8);
  out.Blit(scaled, (pixel_size - w) / 2, (pixel_size - h) / 2);
  // Comes last because the resampler works on premultiplied colour.
  detail::Unpremultiply(out);
  return out;
}

Image RenderEmojiImage(std::string_view utf8, int pixel_size) {
  return RenderEmojiImage(DecodeUtf8(utf8), pixel_size);
}

Image RenderEmojiImage(char32_t codepoint, int pixel_size) {
  // The view points into this array, which lives until the call has returned.
  const char32_t one[1] = {codepoint};
  return RenderEmojiImage(std::u32string_view(one, 1), pixel_size);
}

}  // namespace gz
