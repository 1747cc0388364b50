#pragma once
// UiImage: a sprite (or plain colour, without one) drawn in the element's rectangle.
//
//   Simple  the sprite stretched over the rectangle, or fitted inside it keeping its shape when
//           preserveAspect is on (placed by the rectangle's pivot)
//   Sliced  nine-slicing for rounded panels and buttons: the corners keep their size, the edges
//           stretch along one axis, the centre along both. sliceBorder gives the corner sizes in
//           sprite pixels (left, bottom, right, top); pixelsPerUnitMultiplier sprite pixels make
//           one canvas unit. Borders larger than the rectangle shrink to fit.
//   Filled  only fillAmount (0..1) of the image: from the left or right (Horizontal), bottom or
//           top (Vertical), or round the centre (Radial360, starting at fillOrigin: 0 bottom,
//           1 right, 2 top, 3 left)
//
// Hit tests use the whole rectangle, whatever the type or fill.

#include <memory>

#include "engine/math/vec.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"

namespace gz {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Graphic {
  GZ_COMPONENT(UiImage)
  UiImage() = default;
  explicit UiImage(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  UiImage(const UiImage&) = default;

  std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;

  // ---- Sliced ------------------------------------------------------------------------------
  Vec4 sliceBorder{};  // left, bottom, right, top, in sprite pixels
  float pixelsPerUnitMultiplier = 1.0f;
  bool fillCenter = true;

  // ---- Filled ------------------------------------------------------------------------------
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: above
  bool fillClockwise = true;

  // The sprite's size in pixels (the rectangle's without a sprite).
  Vec2 preferredSize() const override;
  void Draw(UiDrawList& list, const UiDrawContext& context) const override;

 private:
  void DrawSimple(UiDrawList& list, Rect r, Rect uv, Color c) const;
  void DrawSliced(UiDrawList& list, Rect r, Rect uv, Color c) const;
  void DrawFilled(UiDrawList& list, Rect r, Rect uv, Color c) const;
};

}  // namespace gz
