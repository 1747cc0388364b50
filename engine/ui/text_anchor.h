#pragma once
// Where something sits inside a rectangle: text in its label, cells in a grid, a label in a window.
// The anchor names are the engine's one TextAnchor (declared with 3D text in media).

#include "engine/math/vec.h"
#include "engine/media/text_mesh.h"

namespace gz {

// The anchor as fractions of the rectangle from its bottom-left: UpperLeft is (0, 1).
constexpr Vec2 AnchorFraction(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace gz
