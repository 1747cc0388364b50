/*
 * Packs glyph bitmaps into square pages, in horizontal shelves stacked from row 0 up. Insert works
 * on the newest page only: it looks for a place, doubles the page while max_size allows, and then
 * starts another. Slots hold pixel positions, which survive growth, while UVs are fractions of the
 * page and do not; generation_ rises whenever existing UVs go stale.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>

#include "engine/core/log.h"

namespace gz {

// The limits are put in order first, and one page is made at once because Insert uses
// pages_.back() unchecked.
GlyphAtlas::GlyphAtlas(const GlyphAtlasDef& def) : def_(def) {
  def_.initial_size = std::max(16, def_.initial_size);
  def_.max_size = std::max(def_.initial_size, def_.max_size);
  def_.padding = std::max(0, def_.padding);
  AddPage();
}

void GlyphAtlas::AddPage() {
  PageData page;
  page.image = Image(def_.initial_size, def_.initial_size, PixelFormat::RGBA8);
  page.dirty = page.image.Bounds();  // a new page has never been uploaded
  pages_.push_back(std::move(page));
}

void GlyphAtlas::Clear() {
  pages_.clear();
  AddPage();
  ++generation_;
  // Counted apart from growth: only a clear makes pixel positions invalid.
  ++clear_count_;
}

bool GlyphAtlas::PlaceInPage(PageData& page, int w, int h, PixelRect& out) {
  const int page_w = page.image.Width(), page_h = page.image.Height();
  // The best shelf is the lowest one the glyph fits that wastes little height (a shelf of tall
  // emoji should not fill up with commas).
  Shelf* best = nullptr;
  for (Shelf& s : page.shelves) {
    // A glyph must fill at least 60% of the shelf's height: a shelf of 50 takes heights 30 to 50.
    if (s.height < h || s.used_width + w > page_w || h * 10 < s.height * 6) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best) {
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + h > page_h || w > page_w) return false;
    page.shelves.push_back({top, h, 0});
    best = &page.shelves.back();
  }
  out = {best->used_width, best->y, w, h};
  best->used_width += w;
  return true;
}

bool GlyphAtlas::GrowPage(PageData& page) {
  const int size = page.image.Width();
  // From 512 with a maximum of 2048, a page goes to 1024, then 2048, then refuses.
  if (size * 2 > def_.max_size) return false;
  Image bigger(size * 2, size * 2, PixelFormat::RGBA8);
  bigger.Blit(page.image, 0, 0);  // rows are bottom-up, so everything keeps its pixel position
  page.image = std::move(bigger);
  page.dirty = page.image.Bounds();
  ++generation_;
  return true;
}

AtlasSlot GlyphAtlas::Insert(const Image& bitmap) {
  if (bitmap.IsEmpty()) return {};
  const int pad = def_.padding;
  // Padding goes on both sides: a 10x12 glyph with padding 1 takes a 12x14 cell.
  const int w = bitmap.Width() + 2 * pad, h = bitmap.Height() + 2 * pad;
  if (w > def_.max_size || h > def_.max_size) {
    Log::Warning("GlyphAtlas: a " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) +
                 " glyph is bigger than a page; it is not drawn (use a smaller text size)");
    return {};
  }
  PixelRect cell;
  bool fresh = false;
  while (!PlaceInPage(pages_.back(), w, h, cell)) {
    if (GrowPage(pages_.back())) continue;
    if (fresh) return {};  // cannot happen for a glyph within max_size; no endless paging regardless
    AddPage();
    fresh = true;
  }
  const int page_index = static_cast<int>(pages_.size()) - 1;
  PageData* page = &pages_.back();
  const PixelRect inner{cell.x + pad, cell.y + pad, bitmap.Width(), bitmap.Height()};
  page->image.Blit(bitmap.Converted(PixelFormat::RGBA8), inner.x, inner.y);
  page->dirty = PixelRect::Union(page->dirty, inner);
  return {page_index, inner};
}

Rect GlyphAtlas::UvRect(const AtlasSlot& slot) const {
  if (!slot.Valid()) return {};
  const Image& img = pages_[slot.page].image;
  const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
  // An x of 256 is 0.5 in a 512 page and 0.25 once it has grown to 1024.
  return {slot.rect.x / w, slot.rect.y / h, slot.rect.width / w, slot.rect.height / h};
}

long long GlyphAtlas::CoveredPixels(int page) const {
  const Image& img = pages_[page].image;
  long long n = 0;
  // Starts at byte 3, the alpha of the first RGBA8 pixel, and steps a pixel at a time.
  for (size_t i = 3; i < img.SizeBytes(); i += 4) n += img.Data()[i] != 0;
  return n;
}

}  // namespace gz
