/*
 * Checks text layout, glyph rendering, the glyph atlas and emoji pictures against the installed
 * fonts. Most cases lay out a string with the shared font set, then use each quad's uv rectangle
 * to find its pixels in the atlas page and look for ink, colour or orientation. That font set and
 * its atlas carry over from test to test within a suite, so glyphs drawn earlier may already be
 * there. The atlas packing and emoji image cases use no fixture and build what they need
 * themselves.
 */
#include "engine/text/font_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/text/emoji_image.h"
#include "engine/text/utf8.h"

namespace gz {
namespace {

// The fonts load once for the whole suite: FreeType face loading is the slow part.
class Text : public ::testing::Test {
 protected:
  // release() hands the font set to a raw static pointer, which TearDownTestSuite deletes. The
  // parameterised suites derived from this fixture inherit both functions and the same pointer, so
  // each suite loads its own set, one after the other.
  static void SetUpTestSuite() { fonts_ = FontSet::Load().release(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  // A failed load leaves the pointer null. The fatal assertion here keeps the test body from
  // running, so the bodies use fonts_ without checking it.
  void SetUp() override { ASSERT_NE(fonts_, nullptr) << "the game's fonts are not installed (scripts/setup)"; }

  // The number of quads expected for plain text: code points, not bytes, without spaces and
  // newlines, which draw nothing. "Größe" has 7 bytes but counts 5.
  static int VisibleCodePoints(std::string_view utf8) {
    int n = 0;
    for (char32_t cp : DecodeUtf8(utf8)) n += cp != U' ' && cp != U'\n';
    return n;
  }
  // Pixels with coverage inside a quad's atlas rectangle.
  static int CoveredUnder(const GlyphQuad& q) {
    // The uv values are fractions of the page size, so multiplying by that size gives pixels back:
    // 1/32 on a 32-pixel page is column 1. Rounding matters because a product just under a whole
    // number would otherwise lose a pixel. The quad must come from a layout made since the page
    // last changed size.
    const Image& page = fonts_->Atlas().Page(q.page);
    const int x0 = static_cast<int>(std::lround(q.uv.x * page.Width()));
    const int y0 = static_cast<int>(std::lround(q.uv.y * page.Height()));
    const int w = static_cast<int>(std::lround(q.uv.width * page.Width()));
    const int h = static_cast<int>(std::lround(q.uv.height * page.Height()));
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += page.PixelAt(x, y)[3] > 0;
    return n;
  }

  static FontSet* fonts_;
};
FontSet* Text::fonts_ = nullptr;

TEST_F(Text, AccentedLabelsGiveOneInkedQuadPerVisibleCharacter) {
  // Some literals are split because a hex escape takes in every hex digit after it: without the
  // break, the "a" of "ais" and the final "e" would become part of the escape.
  for (std::string_view label : {"Fran\xC3\xA7" "ais", "Gr\xC3\xB6\xC3\x9F" "e", "\xC2\xBFQu\xC3\xA9?", "\xC2\xA1Hola, se\xC3\xB1or!"}) {
    const TextLayout layout = fonts_->Layout(label, {0, 0, 600, 100}, {.size = 32});
    ASSERT_EQ(static_cast<int>(layout.quads.size()), VisibleCodePoints(label)) << label;
    // The box starts at x = 0, and starting at -1 lets the first glyph reach slightly left of it.
    float last_x = -1;
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_FALSE(q.color);
      EXPECT_GT(q.screen.width, 0);
      EXPECT_GT(CoveredUnder(q), 0) << label << " U+" << std::hex << static_cast<unsigned>(q.codepoint);
      EXPECT_GT(q.screen.x, last_x) << label;  // reading order, left to right
      last_x = q.screen.x;
    }
  }
  EXPECT_GT(fonts_->Atlas().CoveredPixels(0), 0);
}

// Atlas rows are bottom-up like every image: a "T" has its bar at the top of its quad, an "L" at
// the bottom. A flipped copy from FreeType's top-down rows would swap them.
TEST_F(Text, GlyphsStandUpright) {
  // Sums alpha over the top or bottom quarter of the glyph's rectangle. With h = 34 a quarter is 8
  // rows: the top takes y0 + 26 to y0 + 33, the bottom y0 to y0 + 7.
  auto ink_rows = [](const GlyphQuad& q, bool top) {
    const Image& page = fonts_->Atlas().Page(q.page);
    const int x0 = static_cast<int>(std::lround(q.uv.x * page.Width()));
    const int y0 = static_cast<int>(std::lround(q.uv.y * page.Height()));
    const int w = static_cast<int>(std::lround(q.uv.width * page.Width()));
    const int h = static_cast<int>(std::lround(q.uv.height * page.Height()));
    int ink = 0;
    for (int y = top ? y0 + h - h / 4 : y0; y < (top ? y0 + h : y0 + h / 4); ++y)
      for (int x = x0; x < x0 + w; ++x) ink += page.PixelAt(x, y)[3];
    return ink;
  };
  const TextLayout tl = fonts_->Layout("TL", {0, 0, 200, 100}, {.size = 48});
  ASSERT_EQ(tl.quads.size(), 2u);
  EXPECT_GT(ink_rows(tl.quads[0], true), 2 * ink_rows(tl.quads[0], false));
  EXPECT_GT(ink_rows(tl.quads[1], false), 2 * ink_rows(tl.quads[1], true));
  // And they sit on one baseline: "T" and "L" have the same bottom.
  EXPECT_NEAR(tl.quads[0].screen.y, tl.quads[1].screen.y, 1.0f);
}

// Every letter and mark the four languages use, and Italian's too, including the ones Comic Neue
// may lack (ẞ and the narrow no-break space before French punctuation come from the fallback).
TEST_F(Text, EveryCharacterOfTheFourLanguagesHasAGlyph) {
  const std::u32string all =
      U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
      U".,;:!?'\"()-\u2013\u2014\u2026\u2019\u201C\u201D\u201E\u201A\u2018\u00AB\u00BB\u20AC%&"
      U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DC\u00D1\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00F1\u00BF\u00A1\u00BA\u00AA"
      U"\u00C0\u00C2\u00C6\u00C7\u00C8\u00CA\u00CB\u00CE\u00CF\u00D4\u0152\u00D9\u00DB\u0178"
      U"\u00E0\u00E2\u00E6\u00E7\u00E8\u00EA\u00EB\u00EE\u00EF\u00F4\u0153\u00F9\u00FB\u00FF"
      U"\u00C4\u00D6\u00E4\u00F6\u00DF\u1E9E"
      U"\u00CC\u00EC\u00D2\u00F2";  // Italian's grave vowels beyond the French ones
  for (char32_t cp : all) {
    const Font& font = fonts_->FontFor(cp, FontStyle::Regular);
    EXPECT_NE(font.GlyphIndex(cp), 0u) << "U+" << std::hex << static_cast<unsigned>(cp);
    EXPECT_FALSE(font.IsColor()) << "U+" << std::hex << static_cast<unsigned>(cp);
    // The font lookup above uses the regular style and this layout the bold one, so a character
    // missing from either chain shows up.
    const TextLayout one = fonts_->Layout(EncodeUtf8(std::u32string(1, cp)), {0, 0, 100, 100}, {.size = 24, .style = FontStyle::Bold});
    ASSERT_EQ(one.quads.size(), 1u) << "U+" << std::hex << static_cast<unsigned>(cp);
    EXPECT_GT(CoveredUnder(one.quads[0]), 0);
  }
  // This space has no ink and would fail the coverage check in the loop, so only its glyph index
  // is checked.
  EXPECT_NE(fonts_->FontFor(U'\u202F', FontStyle::Regular).GlyphIndex(U'\u202F'), 0u);
  EXPECT_EQ(fonts_->FontFor(U'a', FontStyle::Regular).FamilyName(), "Comic Neue");
}

TEST_F(Text, EmojiAreColourGlyphsFromTheEmojiFont) {
  const TextLayout layout = fonts_->Layout("Hi \xF0\x9F\x98\x80", {0, 0, 400, 100}, {.size = 40});
  ASSERT_EQ(layout.quads.size(), 3u);
  // The space gives no quad, so "H" and "i" are 0 and 1 and the emoji is 2.
  const GlyphQuad& face = layout.quads[2];
  EXPECT_TRUE(face.color);
  EXPECT_FALSE(layout.quads[0].color);
  // Coloured pixels, not grey: channels far apart where the picture is opaque.
  const Image& page = fonts_->Atlas().Page(face.page);
  int coloured = 0, opaque = 0;
  for (int y = 0; y < static_cast<int>(face.uv.height * page.Height()); ++y)
    for (int x = 0; x < static_cast<int>(face.uv.width * page.Width()); ++x) {
      const uint8_t* p = page.PixelAt(static_cast<int>(face.uv.x * page.Width()) + x,
                                      static_cast<int>(face.uv.y * page.Height()) + y);
      // Soft edge pixels are left out, so that only nearly opaque ones are judged for colour.
      if (p[3] < 200) continue;
      ++opaque;
      // The spread between the strongest and weakest channel tells colour from grey: (255, 200,
      // 50) gives 205 and counts, (120, 120, 120) gives 0.
      coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
    }
  // Without a minimum, a handful of stray pixels could satisfy the ratio below.
  EXPECT_GT(opaque, 100);
  EXPECT_GT(coloured, opaque / 3);
}

// One emoji string with the quad count and colour flag its layout must give. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct SequenceCase {
  const char* name;
  const char* utf8;
  size_t quads;
  bool color;
};

class EmojiSequences : public Text, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(EmojiSequences, DrawAsOnePicture) {
  const TextLayout layout = fonts_->Layout(GetParam().utf8, {0, 0, 400, 100}, {.size = 32});
  ASSERT_EQ(layout.quads.size(), GetParam().quads);
  for (const GlyphQuad& q : layout.quads) EXPECT_EQ(q.color, GetParam().color);
}

// Several code points must merge into one quad: the family is three people joined by two
// zero-width joiners, five code points in all. The two heart cases differ only in the variation
// selector, which turns the text glyph into the colour one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmojiSequences,
    ::testing::Values(SequenceCase{"SkinTone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, true},
                      SequenceCase{"Flag", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, true},
                      SequenceCase{"Family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1, true},
                      SequenceCase{"Keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", 1, true},
                      SequenceCase{"HeartWithSelector", "\xE2\x9D\xA4\xEF\xB8\x8F", 1, true},
                      SequenceCase{"HeartAsText", "\xE2\x9D\xA4", 1, false}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return std::string(p.param.name); });

struct AlignCase {
  TextAlign align;
  TextVerticalAlign vertical;
};

class Alignment : public Text, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PlacesTheBlockInTheBox) {
  // The box spans x 100 to 600 and y 200 to 500 with y pointing up, so top alignment is checked at
  // 500 and bottom at 200.
  const Rect box{100, 200, 500, 300};
  const TextStyle style{.size = 30, .align = GetParam().align, .vertical_align = GetParam().vertical};
  const TextLayout layout = fonts_->Layout("Hola\nmundo grande", box, style);
  const Rect b = layout.bounds;
  ASSERT_EQ(layout.line_count, 2);
  switch (GetParam().align) {
    case TextAlign::Left: EXPECT_NEAR(b.x, box.x, 1.0f); break;
    case TextAlign::Center: EXPECT_NEAR(b.Center().x, box.Center().x, 1.0f); break;
    case TextAlign::Right: EXPECT_NEAR(b.Max().x, box.Max().x, 1.0f); break;
  }
  switch (GetParam().vertical) {
    case TextVerticalAlign::Top: EXPECT_NEAR(b.Max().y, box.Max().y, 1.0f); break;
    case TextVerticalAlign::Middle: EXPECT_NEAR(b.Center().y, box.Center().y, 1.0f); break;
    case TextVerticalAlign::Bottom: EXPECT_NEAR(b.y, box.y, 1.0f); break;
  }
  // Glyph pictures may overhang the measured block a little at the sides, hence the slack of 3.
  for (const GlyphQuad& q : layout.quads) {
    EXPECT_GE(q.screen.x, b.x - 3);
    EXPECT_LE(q.screen.Max().x, b.Max().x + 3);
  }
  EXPECT_NEAR(b.width, fonts_->Measure("Hola\nmundo grande", style).x, 0.01f);
  EXPECT_NEAR(b.height, fonts_->Measure("Hola\nmundo grande", style).y, 0.01f);
}

// Six of the nine combinations, with each horizontal and each vertical setting appearing twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, Alignment,
    ::testing::Values(AlignCase{TextAlign::Left, TextVerticalAlign::Top},
                      AlignCase{TextAlign::Center, TextVerticalAlign::Middle},
                      AlignCase{TextAlign::Right, TextVerticalAlign::Bottom},
                      AlignCase{TextAlign::Center, TextVerticalAlign::Top},
                      AlignCase{TextAlign::Right, TextVerticalAlign::Middle},
                      AlignCase{TextAlign::Left, TextVerticalAlign::Bottom}));

TEST_F(Text, LinesBreakAtNewlinesAndWrapAtSpaces) {
  const TextStyle style{.size = 32};
  const float line = fonts_->Metrics(style).line_height;
  const TextLayout two = fonts_->Layout("ab\ncd", {0, 0, 500, 500}, style);
  // The newline gives no quad, so "c" is quad 2.
  ASSERT_EQ(two.quads.size(), 4u);
  EXPECT_EQ(two.line_count, 2);
  EXPECT_NEAR(two.quads[0].screen.x, two.quads[2].screen.x, 3.0f);  // both lines start at the left
  EXPECT_NEAR(two.quads[0].screen.Max().y - two.quads[2].screen.Max().y, line, 2.0f);  // "a" and "c": no descenders

  // Wrapping moves whole words: "un deux" fits, "trois" goes down.
  const float fits = fonts_->Measure("un deux", style).x;
  // The extra 2 keeps rounding from pushing "deux" to the next line. It is far too little for
  // "trois".
  const TextLayout wrapped = fonts_->Layout("un deux trois", {0, 0, 500, 500}, {.size = 32, .wrap_width = fits + 2});
  EXPECT_EQ(wrapped.line_count, 2);
  // The space at the break must not widen the first line.
  EXPECT_NEAR(wrapped.bounds.width, fits, 0.5f);
  // "un deux" has six visible letters, quads 0 to 5, so quad 6 is the "t".
  EXPECT_NEAR(wrapped.quads[6].screen.x, wrapped.quads[0].screen.x, 3.0f);  // "t" starts line two
  // A word wider than the line breaks between letters, and no line is wider than the wrap.
  const TextLayout narrow = fonts_->Layout("Zusammenarbeit", {0, 0, 500, 500}, {.size = 32, .wrap_width = 60});
  EXPECT_GT(narrow.line_count, 2);
  // One quad for each of the 14 letters: breaking inside a word adds no hyphen.
  EXPECT_EQ(narrow.quads.size(), 14u);
  EXPECT_LE(narrow.bounds.width, 60.0f);
  EXPECT_EQ(fonts_->Layout("", {0, 0, 10, 10}, style).quads.size(), 0u);
}

TEST_F(Text, KerningPullsPairsTogetherWhenTheFontHasIt) {
  // Comic Neue carries no kerning table that FreeType reads; DejaVu Sans does.
  auto dejavu = FontSet::Load({.regular = FontSetDef{}.fallback, .bold = FontSetDef{}.fallback});
  ASSERT_NE(dejavu, nullptr);
  const TextStyle style{.size = 40};
  EXPECT_LT(dejavu->Measure("AV", style).x, dejavu->Measure("A", style).x + dejavu->Measure("V", style).x - 1.0f);
  // The control: a pair without kerning must measure exactly the sum of its letters.
  EXPECT_NEAR(dejavu->Measure("HH", style).x, 2 * dejavu->Measure("H", style).x, 0.01f);
}

TEST_F(Text, SizesScaleTheLayout) {
  const Vec2 small = fonts_->Measure("Bonjour", {.size = 20});
  const Vec2 big = fonts_->Measure("Bonjour", {.size = 40});
  EXPECT_NEAR(big.x / small.x, 2.0f, 0.1f);
  EXPECT_NEAR(big.y / small.y, 2.0f, 0.1f);
  // Bold comes from the bold face: heavier strokes, more ink.
  auto ink = [](const TextLayout& l) {
    int n = 0;
    for (const GlyphQuad& q : l.quads) n += CoveredUnder(q);
    return n;
  };
  // Different ids show that bold has a face of its own, so the ink comparison is not made between
  // two copies of one face.
  EXPECT_NE(fonts_->FontFor(U'a', FontStyle::Bold).Id(), fonts_->FontFor(U'a', FontStyle::Regular).Id());
  EXPECT_GT(ink(fonts_->Layout("Bonjour", {0, 0, 300, 50}, {.size = 20, .style = FontStyle::Bold})),
            ink(fonts_->Layout("Bonjour", {0, 0, 300, 50}, {.size = 20})) * 11 / 10);
}

TEST(GlyphAtlas, TracksDirtyRectsGrowsThenPages) {
  GlyphAtlas atlas({.initial_size = 32, .max_size = 64, .padding = 1});
  EXPECT_EQ(atlas.DirtyRect(0), (PixelRect{0, 0, 32, 32}));  // never uploaded
  atlas.ClearDirty(0);
  const AtlasSlot a = atlas.Insert(Image(10, 8, PixelFormat::RGBA8, Color::White()));
  ASSERT_TRUE(a.Valid());
  // The one-pixel padding moves the first slot to (1, 1), but the slot and the dirty rectangle
  // cover only the 10 by 8 picture.
  EXPECT_EQ(a.rect, (PixelRect{1, 1, 10, 8}));
  EXPECT_EQ(atlas.DirtyRect(0), a.rect);
  EXPECT_EQ(atlas.UvRect(a), (Rect{1 / 32.0f, 1 / 32.0f, 10 / 32.0f, 8 / 32.0f}));
  const int generation = atlas.Generation();
  // Fill it: the page doubles once (to the maximum), then a second page starts.
  std::vector<AtlasSlot> slots;
  // Each picture gets its own alpha, 1 to 40, as a mark to recognise it by later. With a pixel
  // between neighbours a 64-pixel page holds at most 5 across and 7 down, 35 in all, so these 40
  // and the first one need a second page.
  for (int i = 0; i < 40; ++i) slots.push_back(atlas.Insert(Image(10, 8, PixelFormat::RGBA8, Color::Bytes(0, 0, 0, 1 + i))));
  EXPECT_GT(atlas.Generation(), generation);
  EXPECT_EQ(atlas.Page(0).Width(), 64);
  EXPECT_EQ(atlas.PageCount(), 2);
  // Nothing overlaps, and each slot still holds its own picture after the growth.
  for (size_t i = 0; i < slots.size(); ++i) {
    ASSERT_TRUE(slots[i].Valid());
    EXPECT_EQ(atlas.Page(slots[i].page).PixelAt(slots[i].rect.x + 4, slots[i].rect.y + 4)[3], 1 + i);
    for (size_t j = 0; j < i; ++j)
      if (slots[i].page == slots[j].page) {
        EXPECT_TRUE(PixelRect::Intersection(slots[i].rect, slots[j].rect).IsEmpty());
      }
  }
  // The first picture is still at its old pixel position: growing a page must not move the slots
  // already handed out.
  EXPECT_EQ(atlas.Page(0).PixelAt(a.rect.x, a.rect.y)[3], 255);
  // Wider than the largest page allowed, so no page can take it and the slot comes back invalid.
  EXPECT_FALSE(atlas.Insert(Image(70, 4)).Valid());
}

TEST_F(Text, LayingOutKnownGlyphsAgainDirtiesNothing) {
  fonts_->Layout("Wiederholung", {0, 0, 500, 100}, {.size = 28});
  // The first layout may have drawn new glyphs. Clearing every page makes anything the second one
  // draws visible. Its box differs, as position must not matter to the cached glyphs.
  for (int p = 0; p < fonts_->Atlas().PageCount(); ++p) fonts_->Atlas().ClearDirty(p);
  fonts_->Layout("Wiederholung", {50, 50, 500, 100}, {.size = 28});
  for (int p = 0; p < fonts_->Atlas().PageCount(); ++p) EXPECT_TRUE(fonts_->Atlas().DirtyRect(p).IsEmpty());
  // No other test here uses size 29, so this glyph has to be drawn now.
  const TextLayout more = fonts_->Layout("Q", {0, 0, 50, 50}, {.size = 29});
  ASSERT_EQ(more.quads.size(), 1u);
  const PixelRect dirty = fonts_->Atlas().DirtyRect(more.quads[0].page);
  EXPECT_FALSE(dirty.IsEmpty());
  // A narrow rectangle shows that just the new glyph's area is marked, not the whole page.
  EXPECT_LE(dirty.width, 40);
}

TEST(EmojiImage, IsASquareColourPictureWithTransparentCorners) {
  const Image img = RenderEmojiImage(U"\U0001F600", 64);
  ASSERT_EQ(img.Width(), 64);
  ASSERT_EQ(img.Height(), 64);
  const Color centre = img.GetPixel(32, 32);
  EXPECT_GT(centre.a, 0.9f);
  EXPECT_GT(std::max({centre.r, centre.g, centre.b}) - std::min({centre.r, centre.g, centre.b}), 0.3f);
  EXPECT_EQ(img.GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(img.GetPixel(63, 63).a, 0.0f);
  // Sequences choose their own pictures: a flag is not the letter-like indicator alone.
  EXPECT_NE(RenderEmojiImage("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 48), RenderEmojiImage(U"\U0001F1EB", 48));
  EXPECT_EQ(RenderEmojiImage(char32_t{0x1F600}, 256).Width(), 256);
  // Capturing starts only here, so the message must come from the call that fails.
  LogCapture log;
  EXPECT_TRUE(RenderEmojiImage(U"\u0416", 32).IsEmpty());  // Cyrillic: no emoji picture
  EXPECT_TRUE(log.Contains("RenderEmojiImage"));
}

}  // namespace
}  // namespace gz
