#pragma once
// Splits a fuzzer's input into the few choices a target makes (a size, a style, a text), so one
// input stands for one whole call and the fuzzer can find what it needs by mutation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace grimzel::fuzz {

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // One byte, 0 once the input is used up.
  uint8_t TakeByte() { return at_ < size_ ? data_[at_++] : 0; }
  // A value in [lo, hi], from one byte.
  float TakeFloat(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(TakeByte()) / 255.0f; }
  // Up to `max` bytes, ended early by a 0xFF byte (which is dropped), so several texts fit in one input.
  std::string_view TakeText(size_t max) {
    const size_t start = at_;
    while (at_ < size_ && at_ - start < max && data_[at_] != 0xFF) ++at_;
    std::string_view text(reinterpret_cast<const char*>(data_ + start), at_ - start);
    if (at_ < size_ && data_[at_] == 0xFF) ++at_;
    return text;
  }
  std::string_view Rest() {
    std::string_view rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace grimzel::fuzz
