#include "engine/paint/detail/blend_row.h"

#include <cstring>

namespace gz::detail {

// Weights are 0–128 (128 = all the way), so (t − d) × w stays within ±32640 and every step fits a
// signed 16-bit lane. The lanes are spelled out with the GCC/Clang vector extensions because the
// auto-vectorisers differ: one narrowed the plain loop to 16-bit lanes, the other kept 32-bit lanes
// at two thirds of the speed. Adding 64 before the shift rounds to nearest, so repeated soft stamps
// do not creep to one side; the full weight lands exactly on the target.

namespace {

// Sixteen 16-bit lanes: two SSE2 / NEON registers a step, which hides the multiply's latency.
// The vectors never cross a function boundary (their size would change the calling convention
// between builds with and without AVX), so the loop bodies below are written out in full.
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef int16_t I16x16 __attribute__((vector_size(32)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));

inline uint8_t BlendOne(uint8_t d, uint8_t t, int w) {
  return static_cast<uint8_t>(d + (((t - d) * w + 64) >> 7));
}

}  // namespace

void BlendRow(uint8_t* __restrict dst, const uint8_t* __restrict target, const uint8_t* __restrict weights,
              int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    U8x16 d8, t8, w8;
    std::memcpy(&d8, dst + i, 16);
    std::memcpy(&t8, target + i, 16);
    std::memcpy(&w8, weights + i, 16);
    const I16x16 d = __builtin_convertvector(d8, I16x16);
    const I16x16 delta = (__builtin_convertvector(t8, I16x16) - d) * __builtin_convertvector(w8, I16x16) + 64;
    const U8x16 out = __builtin_convertvector(d + (delta >> 7), U8x16);
    std::memcpy(dst + i, &out, 16);
  }
  for (; i < count; ++i) dst[i] = BlendOne(dst[i], target[i], weights[i]);
}

void BlendRowScaled(uint8_t* __restrict dst, const uint8_t* __restrict target,
                    const uint8_t* __restrict weights, int count, int strength) {
  // weight × strength reaches 128 × 256 = 32768, one past int16: scale in unsigned lanes.
  const auto s = static_cast<uint16_t>(strength);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    U8x16 d8, t8, w8;
    std::memcpy(&d8, dst + i, 16);
    std::memcpy(&t8, target + i, 16);
    std::memcpy(&w8, weights + i, 16);
    const U16x16 ws = (__builtin_convertvector(w8, U16x16) * s + 128) >> 8;
    const I16x16 d = __builtin_convertvector(d8, I16x16);
    const I16x16 delta = (__builtin_convertvector(t8, I16x16) - d) * __builtin_convertvector(ws, I16x16) + 64;
    const U8x16 out = __builtin_convertvector(d + (delta >> 7), U8x16);
    std::memcpy(dst + i, &out, 16);
  }
  for (; i < count; ++i) dst[i] = BlendOne(dst[i], target[i], (weights[i] * strength + 128) >> 8);
}

}  // namespace gz::detail
