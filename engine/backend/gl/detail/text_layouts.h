#pragma once
// Laid-out text kept from frame to frame: a label that does not change is laid out once, not
// every frame. A layout is made in a box of the given size at the origin; the caller places it.
//
// Texture coordinates belong to the atlas generation they were made in. A frame first asks for
// every layout it will draw (which rasterises any new glyph, and may grow the atlas), then asks
// again while it builds geometry: the second time, a layout made before the atlas grew is made
// anew, so no quad points at a stale spot of the atlas.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/vec.h"
#include "engine/text/font_set.h"

namespace gz::gl::detail {

class TextLayoutCache {
 public:
  explicit TextLayoutCache(FontSet& fonts) : fonts_(fonts) {}

  // The layout of `text` in the box (0, 0, box_size) in pixels, current with the atlas.
  const TextLayout& Get(std::string_view text, Vec2 box_size, const TextStyle& style);
  // The block's size without laying out (for anchoring 3D text).
  Vec2 Measure(std::string_view text, const TextStyle& style) { return fonts_.Measure(text, style); }
  // Drops layouts not asked for since the last call.
  void EndFrame();
  void Clear() { entries_.clear(); }
  int size() const { return static_cast<int>(entries_.size()); }
  // Layouts made so far (a repeated label adds none): what tests check.
  int64_t layoutsMade() const { return layouts_made_; }

 private:
  struct Entry {
    TextLayout layout;
    bool used = true;
  };
  FontSet& fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;
  int64_t layouts_made_ = 0;
};

}  // namespace gz::gl::detail
