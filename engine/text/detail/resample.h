#pragma once
// Scaling of premultiplied RGBA8 pictures (emoji bitmaps): an area average when shrinking, so a
// 128-pixel emoji keeps its detail at 24 pixels, and linear interpolation when enlarging.
// Working on premultiplied values keeps transparent edges from turning dark.

#include "engine/image/image.h"

namespace gz::detail {

Image ResamplePremultiplied(const Image& src, int width, int height);
// Premultiplied to straight alpha, in place (fully transparent pixels become transparent black).
void Unpremultiply(Image& rgba);

}  // namespace gz::detail
