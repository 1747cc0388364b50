#pragma once
// Pages of glyph pictures for the text shader: RGBA8 images with premultiplied alpha, packed in
// shelves from the bottom up. Each page tracks the rectangle changed since its last upload, so a
// renderer sends only new glyphs to the GPU.
//
// A full page first grows (doubling up to max_size; what was placed keeps its pixel position, but
// the page's size and so every UV changes: Generation() goes up and the page must be uploaded
// whole), then a new page is started.

#include <vector>

#include "engine/image/image.h"
#include "engine/math/rect.h"

namespace gz {

struct GlyphAtlasDef {
  int initial_size = 512;  // pixels a side of a new page
  int max_size = 2048;     // a page grows no further; 2048 is safe on every GL ES 3 device
  int padding = 1;         // empty pixels around each glyph, so filtering never bleeds a neighbour in
};

struct AtlasSlot {
  int page = -1;      // -1: not placed (the bitmap was empty or too big)
  PixelRect rect;     // pixels in the page
  bool Valid() const { return page >= 0; }
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(const GlyphAtlasDef& def = {});

  // ---- Placing --------------------------------------------------------------------------
  // Copies a premultiplied RGBA8 bitmap into a page and returns where it went.
  AtlasSlot Insert(const Image& bitmap);
  // Empties every page (a new start, e.g. after the glyph cache was dropped); bumps the generation.
  void Clear();

  // ---- Pages ----------------------------------------------------------------------------
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const Image& Page(int page) const { return pages_[page].image; }
  // The texture rectangle of a slot in its page (0–1, v up), at the page's current size.
  Rect UvRect(const AtlasSlot& slot) const;
  // Changes whenever a page changes size or the atlas is cleared: UVs computed before are stale.
  int Generation() const { return generation_; }
  // Changes only when the atlas is cleared: slots handed out before are gone.
  int ClearCount() const { return clear_count_; }

  // ---- Upload ---------------------------------------------------------------------------
  PixelRect DirtyRect(int page) const { return pages_[page].dirty; }
  void ClearDirty(int page) { pages_[page].dirty = {}; }
  // Pixels with any coverage in a page: what tests and diagnostics look at.
  long long CoveredPixels(int page) const;

 private:
  struct Shelf {
    int y = 0, height = 0, used_width = 0;
  };
  struct PageData {
    Image image;
    std::vector<Shelf> shelves;
    PixelRect dirty;
  };
  bool PlaceInPage(PageData& page, int w, int h, PixelRect& out);
  bool GrowPage(PageData& page);
  void AddPage();

  GlyphAtlasDef def_;
  std::vector<PageData> pages_;
  int generation_ = 0;
  int clear_count_ = 0;
};

}  // namespace gz
