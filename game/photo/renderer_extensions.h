#pragma once
// RendererExtensions: how much of a UI rectangle a camera puts on the screen. The screen is
// widened by 50 pixels times the rectangle's own scale on every side, so a big sticker may hang
// further over the edge than a small one before it counts as leaving.
//
//   corner on the widened left or bottom edge  -> counts
//   corner on the widened right or top edge    -> does not
//   depth of the projected corner              -> ignored

#include "engine/camera/camera.h"
#include "engine/ui/rect_transform.h"

namespace grimzel {

struct RendererExtensions {
  // 0 to 4: the corners inside the widened screen.
  static int CountCornersVisibleFrom(const gz::RectTransform& rectTransform, const gz::Camera* camera);
  static bool IsFullyVisibleFrom(const gz::RectTransform& rectTransform, const gz::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
  }
  static bool IsHalfVisibleFrom(const gz::RectTransform& rectTransform, const gz::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 1;
  }
  static bool IsVisibleFrom(const gz::RectTransform& rectTransform, const gz::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
  }
};

}  // namespace grimzel
