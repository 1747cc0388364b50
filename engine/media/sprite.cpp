/*
 * Settles a sprite's rectangle and scale at construction, then derives texture coordinates and
 * world size from them.
 */
#include "engine/media/sprite.h"

#include "engine/core/log.h"

namespace gz {

Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteDef& def)
    : name(def.name), texture_(std::move(texture)), rect_(def.rect), pivot_(def.pivot),
      pixels_per_unit_(def.pixels_per_unit) {
  // The whole-texture size is taken once, here; resizing the texture later does not change the
  // rectangle.
  if (rect_.width <= 0 || rect_.height <= 0) {
    rect_ = texture_ ? Rect(0, 0, static_cast<float>(texture_->width()),
                            static_cast<float>(texture_->height()))
                     : Rect{};
  }
  if (pixels_per_unit_ <= 0.0f) {
    Log::Warning("Sprite '" + name + "': pixels per unit must be above 0; using 100");
    pixels_per_unit_ = 100.0f;
  }
}

Rect Sprite::uvRect() const {
  // Avoids dividing by zero. Otherwise a 64 × 32 rectangle at (64, 0) in a 256 × 128 texture gives
  // {0.25, 0, 0.25, 0.25}.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Vec2 Sprite::size() const { return rect_.Size() / pixels_per_unit_; }

}  // namespace gz
