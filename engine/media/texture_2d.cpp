/*
 * Pixel writes change the CPU image at once, so reads see them immediately, and grow pending_.
 * Apply passes that rectangle to Publish and empties it, while SetImage skips this step and
 * publishes directly.
 */
#include "engine/media/texture_2d.h"

#include <cmath>

#include "engine/core/log.h"

namespace gz {

Texture2D::Texture2D(int width, int height, PixelFormat format, Color fill, std::string texture_name)
    : Texture(Image(width, height, format, fill), std::move(texture_name)) {}

Texture2D::Texture2D(Image image, std::string texture_name)
    : Texture(std::move(image), std::move(texture_name)) {}

Color Texture2D::GetPixelBilinear(Vec2 uv) const {
  const int w = width(), h = height();
  if (w == 0 || h == 0) return Color::Clear();
  auto fetch = [&](int x, int y) {
    if (wrapMode() == WrapMode::Repeat) {
      // The second modulo handles negative values: with w = 4, x = -1 gives -1, then 3, the last
      // column.
      x = ((x % w) + w) % w;
      y = ((y % h) + h) % h;
    } else {
      x = Clamp(x, 0, w - 1);
      y = Clamp(y, 0, h - 1);
    }
    return image().GetPixel(x, y);
  };
  // Pixel centres sit at half-integers, as the GPU samples them.
  const float fx = uv.x * w - 0.5f, fy = uv.y * h - 0.5f;
  // Floor, not a plain cast, which would round towards zero. At uv.x = 0, fx is -0.5, so x0 is -1
  // and tx is 0.5: an even mix of columns -1 and 0, which Clamp makes column 0 twice and Repeat
  // blends with the last column.
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  const float tx = fx - x0f, ty = fy - y0f;
  const Color bottom = Color::LerpUnclamped(fetch(x0, y0), fetch(x0 + 1, y0), tx);
  const Color top = Color::LerpUnclamped(fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  mutable_image().SetPixel(x, y, c);
  pending_ = PixelRect::Union(pending_, {x, y, 1, 1});
}

void Texture2D::Fill(Color c) {
  mutable_image().Fill(c);
  pending_ = image().Bounds();
}

void Texture2D::FillRect(const PixelRect& r, Color c) {
  mutable_image().FillRect(r, c);
  MarkChanged(r);
}

void Texture2D::SetPixels(const Image& src, int x, int y) {
  mutable_image().Blit(src, x, y);
  // MarkChanged clips this, so an 8-wide picture at x = -3 marks at most columns 0 to 4.
  MarkChanged({x, y, src.Width(), src.Height()});
}

void Texture2D::CopyRect(const Image& src, const PixelRect& r) {
  if (src.Width() != width() || src.Height() != height()) {
    Log::Error("Texture2D '" + name + "': CopyRect from a " + std::to_string(src.Width()) + "x" +
               std::to_string(src.Height()) + " picture into a " + std::to_string(width()) + "x" +
               std::to_string(height()) + " texture; sizes must match (nothing copied)");
    return;
  }
  // Clipped before the copy, so source and destination keep the same corner.
  const PixelRect clipped = PixelRect::Intersection(r, image().Bounds());
  if (clipped.IsEmpty()) return;
  mutable_image().Blit(src, clipped, clipped.x, clipped.y);
  MarkChanged(clipped);
}

void Texture2D::SetImage(Image image) {
  ReplaceImage(std::move(image));
  // The whole new picture is already published, and the old rectangle may not fit its size.
  pending_ = {};
}

void Texture2D::MarkChanged(const PixelRect& r) {
  pending_ = PixelRect::Union(pending_, PixelRect::Intersection(r, image().Bounds()));
}

void Texture2D::Apply() {
  // Nothing written means no version change, so calling Apply every frame causes no uploads by
  // itself.
  if (pending_.IsEmpty()) return;
  Publish(pending_);
  pending_ = {};
}

}  // namespace gz
