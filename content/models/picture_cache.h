#pragma once
// Pictures painted by code, kept for the whole process under the numbers they were painted
// from: a child going back and forth between the selection and a workshop would otherwise
// repaint the same megabytes on every visit. Each caller gets its own copy, so a picture the
// child paints on never changes the kept one.
//
// Only the most recently used few are kept; they are large (a face picture is 4 MB).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/image/image.h"
#include "engine/math/color.h"

namespace grimzel::models {

// An opaque colour's four bytes, rounded as Color::ToRGBA8 rounds: a painter writing a million
// texels calls this in place of Image::SetPixel.
inline void PutOpaque(uint8_t* out, const gz::Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  out[0] = byte(c.r);
  out[1] = byte(c.g);
  out[2] = byte(c.b);
  out[3] = 0xFF;
}

template <size_t kInputs>
class PictureCache {
 public:
  using Key = std::array<float, kInputs>;

  explicit PictureCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

  // The picture painted from `key`, painting it with `paint()` when it is not kept.
  template <class Paint>
  gz::Image Get(const Key& key, Paint paint) {
    {
      const std::lock_guard lock(mutex_);
      for (size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].first != key) continue;
        // Most recently used last: the front is the first to go.
        std::rotate(kept_.begin() + static_cast<std::ptrdiff_t>(i),
                    kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1, kept_.end());
        return kept_.back().second;
      }
    }
    // Painted outside the lock: another thread's different picture need not wait for this one.
    gz::Image picture = paint();
    if (picture.IsEmpty()) return picture;
    const std::lock_guard lock(mutex_);
    if (kept_.size() >= capacity_) kept_.erase(kept_.begin());
    kept_.emplace_back(key, picture);
    return picture;
  }

 private:
  size_t capacity_;
  std::mutex mutex_;
  std::vector<std::pair<Key, gz::Image>> kept_;
};

}  // namespace grimzel::models
