#pragma once
// How finely the character's curved parts are sampled, for the size they are drawn at.
//
// Each part's full sampling keeps its outline within about half a pixel of the true curve when
// the character fills the workshop of a 720-pixel-wide portrait screen. A sampled curve strays
// from the true one by its size on screen over the square of its sample count, so a character
// drawn at a fraction s of that size stays as close with √s of the samples: half as many
// triangles at half the size. Small screens are the cheap ones, and a rasteriser pays for every
// triangle it sets up and every block of pixels it partly covers, however small the triangle.

#include <algorithm>
#include <cmath>

namespace grimzel::models {

// The screen's short side at which the workshop's character is drawn at full detail.
inline constexpr float kFullDetailPixels = 720.0f;
// Never coarser than this: the smallest parts (lids, irises) start to show their facets below it.
inline constexpr float kLeastDetail = 0.5f;

struct MeshDetail {
  float factor = 1.0f;  // of each part's full sample counts, kLeastDetail to 1

  // `full` samples at this detail, never fewer than `least`, and a multiple of `step` where a
  // part's halves must mirror each other.
  int Count(int full, int least = 3, int step = 1) const {
    const float f = std::isfinite(factor) ? std::clamp(factor, kLeastDetail, 1.0f) : 1.0f;
    const int n =
        static_cast<int>(std::lround(static_cast<float>(full) * f / static_cast<float>(step))) *
        step;
    return std::max(n, least);
  }

  // The detail for a character drawn at `scale` of the workshop's size on a screen of that size
  // in pixels (either way round: a turned phone keeps its short side).
  static MeshDetail ForScreen(int width, int height, float scale = 1.0f) {
    const float short_side = static_cast<float>(std::min(width, height));
    const float size = short_side * scale / kFullDetailPixels;
    if (!(size > 0.0f)) return {};
    return {std::clamp(std::sqrt(size), kLeastDetail, 1.0f)};
  }
};

}  // namespace grimzel::models
