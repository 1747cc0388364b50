#include "engine/backend/gl/detail/icon_atlas.h"

#include <algorithm>
#include <cstring>

namespace gz::gl::detail {

namespace {
// A handful of pages holds every icon the game shows at once; past that, pictures keep their
// own textures rather than the atlas growing without bound.
constexpr int kMaxPages = 4;
}  // namespace

bool IconAtlas::CanShare(const gz::Texture& t) {
  return t.format() == PixelFormat::RGBA8 && t.filterMode() == FilterMode::Bilinear &&
         t.wrapMode() == WrapMode::Clamp && t.width() > 0 && t.height() > 0 &&
         t.width() <= kMaxSide && t.height() <= kMaxSide;
}

void IconAtlas::BeginFrame() {
  if (!repack_) return;
  repack_ = false;
  // Pictures come back into the emptied pages as they are drawn again.
  entries_.clear();
  for (Page& p : pages_) {
    p.shelf_y = p.shelf_height = p.cursor_x = 0;
  }
}

bool IconAtlas::Allocate(int width, int height, Entry& e) {
  const int w = width + 2 * kBorder, h = height + 2 * kBorder;
  for (size_t i = 0;; ++i) {
    if (i == pages_.size()) {
      if (pages_.size() >= kMaxPages) return false;
      Page page;
      // Only the pictures and their borders are ever sampled, so the rest may stay undefined.
      page.gl =
          device_.CreateBlankTexture(kPageSize, kPageSize, PixelFormat::RGBA8, {.linear = true});
      if (!page.gl.Valid()) return false;
      pages_.push_back(std::move(page));
    }
    Page& p = pages_[i];
    if (p.cursor_x + w > kPageSize) {  // the shelf is full: open the next one above it
      p.shelf_y += p.shelf_height;
      p.shelf_height = 0;
      p.cursor_x = 0;
    }
    if (p.shelf_y + h > kPageSize) continue;
    e.page = static_cast<int>(i);
    e.x = p.cursor_x + kBorder;
    e.y = p.shelf_y + kBorder;
    e.width = width;
    e.height = height;
    p.cursor_x += w;
    p.shelf_height = std::max(p.shelf_height, h);
    return true;
  }
}

bool IconAtlas::Upload(const gz::Texture& t, const Entry& e) {
  // The picture with its edge texels repeated kBorder times all round, as clamping reads them.
  const Image& src = t.image();
  const int w = e.width + 2 * kBorder, h = e.height + 2 * kBorder;
  if (padded_.Width() != w || padded_.Height() != h) padded_ = Image(w, h, PixelFormat::RGBA8);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = src.Row(std::clamp(y - kBorder, 0, e.height - 1));
    uint8_t* out = padded_.Row(y);
    for (int x = 0; x < kBorder; ++x) {
      std::memcpy(out + 4 * x, row, 4);
      std::memcpy(out + 4 * (w - 1 - x), row + 4 * (e.width - 1), 4);
    }
    std::memcpy(out + 4 * kBorder, row, static_cast<size_t>(e.width) * 4);
  }
  return device_.UpdateTextureAt(pages_[static_cast<size_t>(e.page)].gl, padded_, e.x - kBorder,
                                 e.y - kBorder);
}

bool IconAtlas::Place(const std::shared_ptr<gz::Texture>& texture, IconPlace& out, int* uploads,
                      int64_t* upload_bytes) {
  if (!texture || !CanShare(*texture)) return false;
  const gz::Texture& t = *texture;
  Entry& e = entries_[&t];
  if (e.source.lock() != texture || e.page == kNoRoom) {
    // A new picture (maybe at a freed one's address), or one that found no room before.
    e = Entry{};
    e.source = texture;
    if (!Allocate(t.width(), t.height(), e)) {
      for (const auto& [key, other] : entries_)
        if (other.source.expired()) repack_ = true;
      e.page = kNoRoom;
      return false;
    }
    e.version = t.version() - 1;  // uploaded below
  }
  if (e.page < 0) return false;
  if (e.version != t.version()) {
    if (t.width() != e.width || t.height() != e.height || !CanShare(t)) {
      e.page = kOwnTexture;  // it grew or changed its sampling: its own texture from now on
      return false;
    }
    if (!Upload(t, e)) {
      e.page = kOwnTexture;
      return false;
    }
    e.version = t.version();
    if (uploads) ++*uploads;
    if (upload_bytes) *upload_bytes += static_cast<int64_t>(padded_.Width()) * padded_.Height() * 4;
  }
  const float inv = 1.0f / static_cast<float>(kPageSize);
  out.page = pages_[static_cast<size_t>(e.page)].gl.Id();
  out.offset = {static_cast<float>(e.x) * inv, static_cast<float>(e.y) * inv};
  out.scale = {static_cast<float>(e.width) * inv, static_cast<float>(e.height) * inv};
  return true;
}

void IconAtlas::Release(bool context_lost) {
  if (context_lost)
    for (Page& p : pages_) p.gl.Abandon();
  pages_.clear();
  entries_.clear();
  repack_ = false;
}

}  // namespace gz::gl::detail
