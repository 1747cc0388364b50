#pragma once
// The inner loops of stamping, kept in their own file so it can be built for speed even in builds
// that are not (the loops are written so compilers vectorise them: one weight per byte, no branches).

#include <cstdint>

namespace gz::detail {

// dst[i] moves towards target[i] by weights[i] / 128 (weights are 0–128; 128 reaches the target).
void BlendRow(uint8_t* dst, const uint8_t* target, const uint8_t* weights, int count);
// The same with every weight scaled by strength / 256 (strength 0–256).
void BlendRowScaled(uint8_t* dst, const uint8_t* target, const uint8_t* weights, int count, int strength);

}  // namespace gz::detail
