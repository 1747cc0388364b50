#include "engine/text/detail/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gz::detail {

namespace {

// For each destination index, the source indices and weights (summing to 1) along one axis.
struct Taps {
  std::vector<int> first, count;  // source index of the first tap, number of taps
  std::vector<int> offset;        // where destination i's weights start in `weights`
  std::vector<float> weights;
};

Taps MakeTaps(int src_size, int dst_size) {
  Taps t;
  const double scale = static_cast<double>(src_size) / dst_size;
  const size_t n = static_cast<size_t>(dst_size);
  t.first.reserve(n);
  t.count.reserve(n);
  t.offset.reserve(n);
  t.weights.reserve(n * (static_cast<size_t>(std::ceil(scale)) + 1));
  for (int i = 0; i < dst_size; ++i) {
    t.offset.push_back(static_cast<int>(t.weights.size()));
    if (scale > 1.0) {
      // Shrinking: the destination pixel covers [a, b) of the source; weight each source pixel by overlap.
      const double a = i * scale, b = (i + 1) * scale;
      const int s0 = static_cast<int>(std::floor(a)), s1 = std::min(src_size, static_cast<int>(std::ceil(b)));
      t.first.push_back(s0);
      t.count.push_back(s1 - s0);
      for (int s = s0; s < s1; ++s) {
        const double overlap = std::min<double>(b, s + 1) - std::max<double>(a, s);
        t.weights.push_back(static_cast<float>(overlap / scale));
      }
    } else {
      // Enlarging: interpolate between the two nearest source pixel centres.
      const double c = (i + 0.5) * scale - 0.5;
      const int s0 = std::clamp(static_cast<int>(std::floor(c)), 0, src_size - 1);
      const int s1 = std::min(s0 + 1, src_size - 1);
      const float f = static_cast<float>(std::clamp(c - s0, 0.0, 1.0));
      t.first.push_back(s0);
      if (s1 == s0) {  // at the last source pixel: nothing beyond it to blend with
        t.count.push_back(1);
        t.weights.push_back(1.0f);
      } else {
        t.count.push_back(2);
        t.weights.push_back(1.0f - f);
        t.weights.push_back(f);
      }
    }
  }
  return t;
}

}  // namespace

Image ResamplePremultiplied(const Image& src_in, int width, int height) {
  if (src_in.IsEmpty() || width < 1 || height < 1) return {};
  // Emoji bitmaps arrive as RGBA8 already: only another format needs the converted copy.
  Image converted;
  if (src_in.Format() != PixelFormat::RGBA8) converted = src_in.Converted(PixelFormat::RGBA8);
  const Image& src = src_in.Format() == PixelFormat::RGBA8 ? src_in : converted;
  if (src.Width() == width && src.Height() == height) return src;
  const Taps tx = MakeTaps(src.Width(), width), ty = MakeTaps(src.Height(), height);
  // Horizontal pass into floats, then vertical into bytes.
  std::vector<float> mid(static_cast<size_t>(width) * src.Height() * 4);
  for (int y = 0; y < src.Height(); ++y) {
    const uint8_t* row = src.Row(y);
    float* out = &mid[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < tx.count[x]; ++k) {
        const float w = tx.weights[tx.offset[x] + k];
        const uint8_t* p = row + (tx.first[x] + k) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = acc[c];
    }
  }
  Image dst(width, height, PixelFormat::RGBA8);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = dst.Row(y);
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < ty.count[y]; ++k) {
        const float w = ty.weights[ty.offset[y] + k];
        const float* p = &mid[(static_cast<size_t>(ty.first[y] + k) * width + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
      }
      // Premultiplied colour may never exceed its alpha; rounding could push it one step over.
      const float a = std::clamp(acc[3], 0.0f, 255.0f);
      out[x * 4 + 3] = static_cast<uint8_t>(std::lround(a));
      for (int c = 0; c < 3; ++c) out[x * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(acc[c], 0.0f, a)));
    }
  }
  return dst;
}

void Unpremultiply(Image& rgba) {
  if (rgba.Format() != PixelFormat::RGBA8) return;
  uint8_t* p = rgba.Data();
  for (size_t i = 0; i < rgba.SizeBytes(); i += 4) {
    const int a = p[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) p[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (p[i + c] * 255 + a / 2) / a));
  }
}

}  // namespace gz::detail
