/*
 * Counts how many corners of a UI rectangle project inside the screen, after widening it by a
 * margin that follows the rectangle's scale.
 */
#include "game/photo/renderer_extensions.h"

#include "engine/core/world.h"
#include "engine/ui/rect_utility.h"

namespace grimzel {

int RendererExtensions::CountCornersVisibleFrom(const gz::RectTransform& rectTransform, const gz::Camera* camera) {
  const gz::Vec3 scale = rectTransform.localScale();
  const float width = camera ? camera->pixelWidth() : static_cast<float>(rectTransform.world().input().screenWidth());
  const float height =
      camera ? camera->pixelHeight() : static_cast<float>(rectTransform.world().input().screenHeight());
  const float left = -50.0f * scale.x;
  const float bottom = -50.0f * scale.y;
  // The left edge already holds the negative margin, so twice the margin is added: at scale 2 and
  // width 1080, left is -100 and right is 1180.
  const float right = left + width + 100.0f * scale.x;
  const float top = bottom + height + 100.0f * scale.y;
  int count = 0;
  for (const gz::Vec3& corner : rectTransform.GetWorldCorners()) {
    const gz::Vec2 p = gz::WorldToScreenPoint(camera, corner);
    if (p.x >= left && p.x < right && p.y >= bottom && p.y < top) ++count;
  }
  return count;
}

}  // namespace grimzel
