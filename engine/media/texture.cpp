/*
 * Tracks what the uploader has yet to take: pixel changes grow dirty_ and move the version, while
 * sampling changes move only the version.
 */
#include "engine/media/texture.h"

namespace gz {

Texture::Texture(Image image, std::string texture_name)
    : name(std::move(texture_name)), image_(std::move(image)), dirty_(image_.Bounds()) {}

void Texture::SetFilterMode(FilterMode f) {
  if (f == filter_) return;
  filter_ = f;
  ++version_;
}

void Texture::SetWrapMode(WrapMode w) {
  if (w == wrap_) return;
  wrap_ = w;
  ++version_;
}

void Texture::Publish(const PixelRect& changed) {
  const PixelRect clipped = PixelRect::Intersection(changed, image_.Bounds());
  if (clipped.IsEmpty()) return;
  // Joined, not replaced, so several publishes between two uploads are all covered.
  dirty_ = PixelRect::Union(dirty_, clipped);
  ++version_;
}

void Texture::ReplaceImage(Image image) {
  image_ = std::move(image);
  dirty_ = image_.Bounds();
  ++version_;
}

}  // namespace gz
