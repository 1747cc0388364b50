#pragma once
// A rectangle of whole pixels (minimum corner and size, origin bottom-left): what dirty-region
// tracking and sub-image copies speak in, where a float gz::Rect would blur the edges.

#include <algorithm>

namespace gz {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  constexpr int Right() const { return x + width; }   // one past the last column
  constexpr int Top() const { return y + height; }    // one past the last row
  constexpr long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(width) * height; }
  constexpr bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  constexpr bool Contains(const PixelRect& o) const {
    return o.IsEmpty() || (o.x >= x && o.y >= y && o.Right() <= Right() && o.Top() <= Top());
  }

  // The smallest rectangle holding both; an empty side does not count.
  static constexpr PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.Right(), b.Right()), y1 = std::max(a.Top(), b.Top());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The overlap of both, empty (all zero) when they do not meet.
  static constexpr PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Top(), b.Top());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }

  constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace gz
