/*
 * Sizes a picture by the part of its texture that uvRect shows, and draws it as one quad with its
 * corners in world space.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace gz {

Vec2 RawImage::preferredSize() const {
  if (!texture) return Graphic::preferredSize();
  // A flip makes the width negative: 200 pixels at -0.5 still give 100.
  return {static_cast<float>(texture->width()) * std::fabs(uvRect.width),
          static_cast<float>(texture->height()) * std::fabs(uvRect.height)};
}

void RawImage::Draw(UiDrawList& list, const UiDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  std::array<Vec3, 4> c = rt->GetLocalCorners();
  const Mat4& m = transform().localToWorldMatrix();
  for (Vec3& p : c) p = m.MultiplyPoint3x4(p);
  list.AddQuad(c, uvRect, DrawColor(context.alpha), texture);
}

}  // namespace gz
