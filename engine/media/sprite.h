#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn by UI images and sticker objects.

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/media/texture.h"

namespace gz {

struct SpriteDef {
  Rect rect{};               // in texture pixels from the bottom-left; empty: the whole texture
  Vec2 pivot{0.5f, 0.5f};    // normalised within the rectangle; (0, 0) is its bottom-left
  float pixels_per_unit = 100.0f;  // texture pixels per world unit, for sprites shown in 3D
  std::string name = "Sprite";
};

class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, const SpriteDef& def = {});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const SpriteDef& def = {}) {
    return std::make_shared<Sprite>(std::move(texture), def);
  }

  std::string name;

  // ---- Where it is in the texture --------------------------------------------------------
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  // The rectangle in texture coordinates [0, 1], for drawing.
  Rect uvRect() const;

  // ---- Size and pivot ------------------------------------------------------------------
  Vec2 pivot() const { return pivot_; }                // normalised
  Vec2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // Width and height in world units (pixels / pixels per unit).
  Vec2 size() const;
  // Its natural size in pixels (the rectangle's), what "set native size" gives a UI image.
  Vec2 pixelSize() const { return rect_.Size(); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixels_per_unit_;
};

}  // namespace gz
