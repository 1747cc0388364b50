/*
 * Turns one font file into glyph bitmaps, measurements and ligature lookups by way of FreeType.
 * Load opens the face, fixes a bitmap strike if the face has no outlines, and parses the GSUB
 * table into a map that FindLigature later only reads. Rasterize, Advance, Kerning and Metrics
 * take the process lock and then call UseSize, because the current size is state held in the face
 * and shared by its callers. Strike measurements are multiplied by the factor UseSize returns;
 * outlines are set to the asked size and get a factor of 1.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/detail/resample.h"

namespace gz {

namespace {

// One FreeType library for the process. FreeType faces are not thread-safe and the library's face
// list is shared, so every FreeType call goes through this one lock; text work is light enough.
std::mutex& FreeTypeMutex() {
  static std::mutex m;
  return m;
}

// The lambda runs once, so a failed start is remembered as null: each later Load returns nullptr
// without another try or error line.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("Font: FreeType does not initialise; no text can be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// Big-endian reads with bounds checks: a font's tables are data from outside the program.
struct Reader {
  const uint8_t* data;
  size_t size;
  bool ok = true;
  // A read past the end gives 0 and leaves ok false for good, so a caller can read several fields
  // and test ok afterwards. Loops test it too, which stops a damaged count from running on.
  uint16_t U16(size_t at) {
    if (at + 2 > size) { ok = false; return 0; }
    return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
  }
  uint32_t U32(size_t at) { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }
};

struct Ligature {
  std::vector<uint16_t> rest;  // the components after the first
  uint16_t glyph = 0;
};

// Coverage tables map glyph ids to indices; we need the inverse: every covered glyph with its index.
std::vector<std::pair<uint16_t, int>> ReadCoverage(Reader& r, size_t at) {
  std::vector<std::pair<uint16_t, int>> out;
  const uint16_t format = r.U16(at);
  if (format == 1) {
    const uint16_t n = r.U16(at + 2);
    for (int i = 0; i < n && r.ok; ++i) out.emplace_back(r.U16(at + 4 + 2 * i), i);
  } else if (format == 2) {
    // Format 2 holds six-byte ranges with the index of the first glyph: start 40, end 42, index 5
    // gives (40, 5), (41, 6), (42, 7).
    const uint16_t n = r.U16(at + 2);
    for (int i = 0; i < n && r.ok; ++i) {
      const size_t rec = at + 4 + 6 * i;
      const uint16_t start = r.U16(rec), end = r.U16(rec + 2), index = r.U16(rec + 4);
      // The counter is 32 bits wide because a 16-bit one would wrap at an end of 0xFFFF and never
      // leave the loop. The size cap bounds the output when damaged ranges overlap.
      for (uint32_t g = start; g <= end && r.ok && out.size() < 65536; ++g) out.emplace_back(g, index + (g - start));
    }
  }
  return out;
}

// The ligature substitutions (lookup type 4, also behind type 7 extensions) of a GSUB table,
// whatever feature or script they hang under: colour emoji fonts join sequences this way.
void ReadLigatures(Reader& r, std::unordered_map<uint16_t, std::vector<Ligature>>& out) {
  const size_t lookup_list = r.U16(8);
  const uint16_t lookups = r.U16(lookup_list);
  for (int li = 0; li < lookups && r.ok; ++li) {
    // Each offset counts from the structure that holds it: lookups from the list, subtables from
    // their lookup, coverage and sets from the subtable, ligatures from their set.
    const size_t lookup = lookup_list + r.U16(lookup_list + 2 + 2 * li);
    const uint16_t type = r.U16(lookup);
    const uint16_t subtables = r.U16(lookup + 4);
    for (int si = 0; si < subtables && r.ok; ++si) {
      size_t sub = lookup + r.U16(lookup + 6 + 2 * si);
      uint16_t sub_type = type;
      // An extension subtable only wraps another: it gives the real type and a 32-bit offset
      // counted from the wrapper itself.
      if (type == 7) {
        sub_type = r.U16(sub + 2);
        sub = sub + r.U32(sub + 4);
      }
      if (sub_type != 4 || r.U16(sub) != 1) continue;
      const auto coverage = ReadCoverage(r, sub + r.U16(sub + 2));
      const uint16_t set_count = r.U16(sub + 4);
      for (const auto& [first, index] : coverage) {
        // Coverage may list more glyphs than there are sets; the surplus has no ligatures to read.
        if (index >= set_count || !r.ok) continue;
        const size_t set = sub + r.U16(sub + 6 + 2 * index);
        const uint16_t n = r.U16(set);
        for (int k = 0; k < n && r.ok; ++k) {
          const size_t lig = set + r.U16(set + 2 + 2 * k);
          Ligature l;
          l.glyph = r.U16(lig);
          const uint16_t components = r.U16(lig + 2);
          // The component count includes the first glyph, which only the coverage names. A count
          // of 3 reads two ids, at lig + 4 and lig + 6.
          for (int c = 1; c < components && r.ok; ++c) l.rest.push_back(r.U16(lig + 4 + 2 * (c - 1)));
          // Records cut short by the table's end are dropped, and so are one-glyph ones, so a
          // stored ligature covers at least two glyphs.
          if (r.ok && !l.rest.empty()) out[first].push_back(std::move(l));
        }
      }
    }
  }
}

// Ids are not handed back when a font is destroyed, so a cache keyed by id does not confuse a new
// font with an old one.
std::atomic<int> next_font_id{1};

}  // namespace

// FreeType state behind a Font. A strike of 0 or more means fixed bitmaps, chosen in Load; -1
// means outlines, whose size changes from call to call.
struct Font::Face {
  FT_Face face = nullptr;
  // Raw table bytes, held only while Load parses them.
  std::vector<uint8_t> gsub;
  // Keyed by the first glyph of the sequence.
  std::unordered_map<uint16_t, std::vector<Ligature>> ligatures;
  int strike = -1;          // colour fonts: the fixed size in use
  float strike_ppem = 0;    // its pixels per em
  int outline_size = 0;     // outline fonts: the pixel size set last

  // Sets the face up for `pixel_size`; returns the factor that scales its measurements to that size.
  float UseSize(int pixel_size) {
    // With a 109-pixel strike and an asked size of 32 the factor is about 0.294.
    if (strike >= 0) return pixel_size / strike_ppem;
    if (outline_size != pixel_size) {
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
      outline_size = pixel_size;
    }
    return 1.0f;
  }
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::lock_guard lock(FreeTypeMutex());
  FT_Library lib = Library();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  if (const FT_Error err = FT_New_Face(lib, path.c_str(), 0, &face); err != 0) {
    Log::Error("Font: cannot load '" + path + "' (FreeType error " + std::to_string(err) +
               "); check that the font package is installed (scripts/setup)");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->face_ = std::make_unique<Face>();
  font->face_->face = face;
  font->path_ = path;
  font->id_ = next_font_id++;
  // Makes FT_Get_Char_Index take Unicode code points.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
    // Bitmap fonts: take the biggest strike and scale down; emoji are drawn far below 109 pixels.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
      if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
    if (FT_Select_Size(face, best) != 0) {
      Log::Error("Font: '" + path + "' has no usable bitmap size");
      FT_Done_Face(face);
      font->face_->face = nullptr;  // the destructor would take the lock this function holds
      return nullptr;
    }
    font->face_->strike = best;
    // FreeType gives y_ppem in 1/64 pixels: 6976 becomes 109.
    font->face_->strike_ppem = face->available_sizes[best].y_ppem / 64.0f;
  }
  FT_ULong length = 0;
  // A null buffer asks for the length alone; the second call copies the bytes. A font without the
  // table simply has no ligatures.
  if (FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 10) {
    font->face_->gsub.resize(length);
    FT_Load_Sfnt_Table(face, TTAG_GSUB, 0, font->face_->gsub.data(), &length);
    Reader r{font->face_->gsub.data(), font->face_->gsub.size()};
    ReadLigatures(r, font->face_->ligatures);
    // Ligatures read before the damage stay in use.
    if (!r.ok) Log::Warning("Font: the ligature table of '" + path + "' is damaged; joined emoji may show apart");
    font->face_->gsub.clear();
    font->face_->gsub.shrink_to_fit();
  }
  return font;
}

Font::~Font() {
  if (face_ && face_->face) {
    std::lock_guard lock(FreeTypeMutex());
    FT_Done_Face(face_->face);
  }
}

std::string Font::FamilyName() const {
  return face_->face->family_name ? face_->face->family_name : "";
}

// A black-and-white bitmap font has a strike too, so the colour flag must also be checked.
bool Font::IsColor() const { return face_->strike >= 0 && FT_HAS_COLOR(face_->face); }

int Font::NativePixelSize() const {
  return face_->strike >= 0 ? static_cast<int>(std::lround(face_->strike_ppem)) : 0;
}

uint32_t Font::GlyphIndex(char32_t cp) const {
  std::lock_guard lock(FreeTypeMutex());
  return FT_Get_Char_Index(face_->face, cp);
}

// Copies one glyph into a bottom-up image and scales it last. The lock is held throughout because
// the next load on this face overwrites the glyph slot. A failed load or render gives no pixels
// and advance 0.
GlyphBitmap Font::Rasterize(uint32_t glyph, int pixel_size) const {
  GlyphBitmap out;
  if (pixel_size < 1) return out;
  std::lock_guard lock(FreeTypeMutex());
  FT_Face face = face_->face;
  const float scale = face_->UseSize(pixel_size);
  const bool color = face_->strike >= 0;
  const FT_Int32 flags = color ? FT_LOAD_COLOR : FT_LOAD_TARGET_LIGHT;
  if (FT_Load_Glyph(face, glyph, flags) != 0) return out;
  FT_GlyphSlot slot = face->glyph;
  if (!color && slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0)
    return out;
  // Taken from the pixels themselves, not the strike, so a monochrome strike still yields a mask
  // to tint.
  out.color = slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
  // Unhinted advances keep words evenly spaced at every size; hinting still sharpens the shapes.
  out.advance = color ? slot->advance.x / 64.0f * scale : slot->linearHoriAdvance / 65536.0f;
  const FT_Bitmap& bm = slot->bitmap;
  // Comes after the advance is set, so a space has no pixels but still moves the pen.
  if (bm.width == 0 || bm.rows == 0) return out;

  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  Image img(w, h, PixelFormat::RGBA8);
  for (int row = 0; row < h; ++row) {
    // FreeType rows run top-down; a negative pitch means the buffer starts at the bottom.
    const uint8_t* src = bm.pitch >= 0 ? bm.buffer + row * bm.pitch : bm.buffer + (h - 1 - row) * -bm.pitch;
    uint8_t* dst = img.Row(h - 1 - row);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = dst + x * 4;
      switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_BGRA:  // already premultiplied
          p[0] = src[x * 4 + 2];
          p[1] = src[x * 4 + 1];
          p[2] = src[x * 4 + 0];
          p[3] = src[x * 4 + 3];
          break;
        case FT_PIXEL_MODE_MONO: {
          // One bit per pixel, highest bit first: x = 10 is byte 1, shifted right by 5.
          const uint8_t c = (src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
          p[0] = p[1] = p[2] = p[3] = c;
          break;
        }
        default: {  // FT_PIXEL_MODE_GRAY
          const uint8_t c = src[x];
          p[0] = p[1] = p[2] = p[3] = c;
        }
      }
    }
  }
  if (scale != 1.0f) {
    // A 136x128 bitmap at 32/109 becomes 40x38. The floor of 1 keeps a thin glyph from rounding
    // away.
    const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
    out.pixels = detail::ResamplePremultiplied(img, sw, sh);
  } else {
    out.pixels = std::move(img);
  }
  out.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
  out.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
  return out;
}

// Uses the same load flags and formulas as Rasterize without rendering, so measured and drawn
// widths agree.
float Font::Advance(uint32_t glyph, int pixel_size) const {
  if (pixel_size < 1) return 0;
  std::lock_guard lock(FreeTypeMutex());
  const float scale = face_->UseSize(pixel_size);
  if (face_->strike >= 0) {
    if (FT_Load_Glyph(face_->face, glyph, FT_LOAD_COLOR) != 0) return 0;
    return face_->face->glyph->advance.x / 64.0f * scale;
  }
  if (FT_Load_Glyph(face_->face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return 0;
  // This field is 16.16 fixed point, unlike the 26.6 advance above: 655360 is 10 pixels.
  return face_->face->glyph->linearHoriAdvance / 65536.0f;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixel_size) const {
  if (pixel_size < 1 || !FT_HAS_KERNING(face_->face)) return 0;
  std::lock_guard lock(FreeTypeMutex());
  const float scale = face_->UseSize(pixel_size);
  FT_Vector v{};
  // Unfitted kerning is not rounded to whole pixels; a v.x of -96 is -1.5 pixels before scaling.
  if (FT_Get_Kerning(face_->face, left, right, FT_KERNING_UNFITTED, &v) != 0) return 0;
  return v.x / 64.0f * scale;
}

FontMetrics Font::Metrics(int pixel_size) const {
  std::lock_guard lock(FreeTypeMutex());
  // The size metrics describe whichever size was set last, so UseSize has to run first under the
  // same lock.
  const float scale = face_->UseSize(std::max(1, pixel_size));
  const FT_Size_Metrics& m = face_->face->size->metrics;
  return {m.ascender / 64.0f * scale, m.descender / 64.0f * scale, m.height / 64.0f * scale};
}

uint32_t Font::FindLigature(std::span<const uint32_t> glyphs, int* consumed) const {
  if (consumed) *consumed = 0;
  // Map keys are 16 bits wide; without this check 0x10005 would be cut to 5 and match another
  // glyph.
  if (glyphs.size() < 2 || glyphs[0] > 0xFFFF) return 0;
  auto it = face_->ligatures.find(static_cast<uint16_t>(glyphs[0]));
  if (it == face_->ligatures.end()) return 0;
  const Ligature* best = nullptr;
  for (const Ligature& l : it->second) {
    // Skips ligatures longer than the input, which keeps std::equal in range, and those no longer
    // than the best so far. For glyphs 10, 11, 12, a rest of {11, 12} beats {11} and consumes 3.
    if (l.rest.size() + 1 > glyphs.size() || (best && l.rest.size() <= best->rest.size())) continue;
    if (std::equal(l.rest.begin(), l.rest.end(), glyphs.begin() + 1)) best = &l;
  }
  if (!best) return 0;
  if (consumed) *consumed = static_cast<int>(best->rest.size() + 1);
  return best->glyph;
}

}  // namespace gz
