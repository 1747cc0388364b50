#include "engine/paint/brush_mask.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/math/mathf.h"

namespace gz {

float BrushFalloff(float t, float hardness) {
  if (t >= 1.0f) return 0.0f;
  if (t <= hardness) return 1.0f;
  const float s = (t - hardness) / (1.0f - hardness);
  return 1.0f - s * s * (3.0f - 2.0f * s);
}

namespace {

std::shared_ptr<const BrushMask> MakeMask(float radius, float hardness) {
  auto m = std::make_shared<BrushMask>();
  m->radius = radius;
  m->half = static_cast<int>(std::ceil(radius));
  m->size = 2 * m->half + 1;
  m->weights4.assign(static_cast<size_t>(m->size) * m->size * 4, 0);
  m->span_begin.assign(m->size, 0);
  m->span_end.assign(m->size, 0);
  m->core_begin.assign(m->size, 0);
  m->core_end.assign(m->size, 0);
  for (int y = 0; y < m->size; ++y) {
    int first = m->size, last = 0, core_first = m->size, core_last = 0;
    for (int x = 0; x < m->size; ++x) {
      const float dx = static_cast<float>(x - m->half), dy = static_cast<float>(y - m->half);
      const float w = BrushFalloff(std::sqrt(dx * dx + dy * dy) / radius, hardness);
      const auto b = static_cast<uint8_t>(std::lround(w * 128.0f));
      if (b == 0) continue;
      uint8_t* p = &m->weights4[(static_cast<size_t>(y) * m->size + x) * 4];
      p[0] = p[1] = p[2] = p[3] = b;
      first = std::min(first, x);
      last = x + 1;
      if (b == 128) {
        core_first = std::min(core_first, x);
        core_last = x + 1;
      }
    }
    if (first < last) {
      m->span_begin[y] = first;
      m->span_end[y] = last;
    }
    // The weight only falls with distance, so a row's full-strength pixels form one run.
    if (core_first < core_last) {
      m->core_begin[y] = core_first;
      m->core_end[y] = core_last;
    }
  }
  return m;
}

}  // namespace

std::shared_ptr<const BrushMask> SoftBrushMask(float radius_pixels, float hardness) {
  // A handful of brushes are in use at a time; the cap only guards against a caller that sweeps
  // the radius continuously (a pinch-to-resize brush) filling memory with masks used once.
  constexpr size_t kMaxMasks = 32;
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::shared_ptr<const BrushMask>> cache;

  // NaN takes the smallest mask; the cap also keeps the quarter count far inside an int.
  const float radius = radius_pixels >= 0.25f ? std::min(radius_pixels, kMaxBrushRadius) : 0.25f;
  const int quarter = static_cast<int>(std::lround(radius * 4.0f));
  const int hard = static_cast<int>(std::lround(Clamp(hardness, 0.0f, 0.99f) * 100.0f));
  const std::pair key{quarter, hard};
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kMaxMasks) cache.clear();  // holders keep their masks alive through shared_ptr
  auto mask = MakeMask(quarter / 4.0f, hard / 100.0f);
  cache.emplace(key, mask);
  return mask;
}

}  // namespace gz
