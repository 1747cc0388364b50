#pragma once
// Soft round brush masks. A mask is made once per radius (to a quarter pixel) and hardness and then
// shared, because a stroke stamps the same brush dozens of times a frame and the falloff maths
// (a square root and a smoothstep per pixel) would cost more than the blending itself.

#include <cstdint>
#include <memory>
#include <vector>

namespace gz {

// The largest brush radius in pixels. A mask is (2r + 1)² weights made on the CPU, so a radius
// read from outside must not size it: larger radii stamp as this one (which already covers a
// 1024-pixel canvas from its centre).
inline constexpr float kMaxBrushRadius = 1024.0f;

struct BrushMask {
  int half = 0;                  // the mask spans [-half, half] pixels around its centre
  int size = 0;                  // 2 × half + 1
  float radius = 0;              // pixels; weights are zero at and beyond it
  // Weight 0–128 (128 = full strength; 7 bits keep the blend in 16-bit lanes) of each pixel, repeated for its four channels (row-major, size × size × 4), so
  // the blend loop reads one weight per byte and vectorises without shuffles.
  std::vector<uint8_t> weights4;
  // Per mask row, the first and one-past-last column with a non-zero weight: the disc, not its square.
  std::vector<int> span_begin, span_end;
  // Per mask row, the run of full-strength columns inside the span (empty when begin == end):
  // there a stamp is a plain copy, which is cheaper than the blend.
  std::vector<int> core_begin, core_end;

  uint8_t WeightAt(int dx, int dy) const { return weights4[((dy + half) * size + (dx + half)) * 4]; }
};

// ---- Masks --------------------------------------------------------------------------------
// The strength at a distance of t radii: 1 up to `hardness`, then a smooth fall to 0 at t = 1.
float BrushFalloff(float t, float hardness);
// The shared mask for a radius in pixels (rounded to a quarter pixel, at most kMaxBrushRadius)
// and a hardness in [0, 1).
std::shared_ptr<const BrushMask> SoftBrushMask(float radius_pixels, float hardness);

}  // namespace gz
