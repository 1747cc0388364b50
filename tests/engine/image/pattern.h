#pragma once
// A picture whose every pixel differs, so a swapped axis, a wrong stride or a flipped row shows.

#include <cstdint>

#include "engine/image/image.h"

namespace gz::test {

inline Image Pattern(int w, int h, PixelFormat f) {
  Image img(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<uint8_t>(y * 11 + 1);
      p[2] = static_cast<uint8_t>(x ^ (y * 5));
      if (f == PixelFormat::RGBA8) p[3] = static_cast<uint8_t>(255 - x - y);
    }
  return img;
}

}  // namespace gz::test
