#pragma once
// Layer masks: one bit per object layer (0-31). Cameras cull by them, ray casts filter by them.

#include <cstdint>

namespace gz {

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The mask of one layer; 0 for a layer outside 0-31.
constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (1u << static_cast<uint32_t>(layer)) : 0u;
}
constexpr bool MaskContains(uint32_t mask, int layer) { return (mask & LayerBit(layer)) != 0; }

}  // namespace gz
