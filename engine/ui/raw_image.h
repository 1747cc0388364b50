#pragma once
// RawImage: a texture drawn in the element's rectangle through a rectangle of texture coordinates
// (uvRect: x, y, width, height in 0..1; a negative width or height flips it). The selfie's live
// camera picture and captured screenshots show through it.

#include <memory>

#include "engine/math/rect.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"

namespace gz {

class RawImage : public Graphic {
  GZ_COMPONENT(RawImage)
  RawImage() = default;
  explicit RawImage(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
  RawImage(const RawImage&) = default;

  std::shared_ptr<Texture> texture;  // null: a plain rectangle of `color`
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  // The texture's size in pixels, times the uv rectangle's share of it.
  Vec2 preferredSize() const override;
  void Draw(UiDrawList& list, const UiDrawContext& context) const override;
};

}  // namespace gz
