#include "content/models/bottle_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/image/image.h"
#include "engine/math/mathf.h"
#include "engine/media/texture_2d.h"

namespace grimzel::models {

namespace {

// Signed distance to a rounded rectangle centred at (cx, cy) with half sizes (hx, hy).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

std::shared_ptr<gz::Sprite> BottleSprite() {
  static const std::shared_ptr<gz::Sprite> sprite = [] {
    constexpr int kW = 128, kH = 192;
    gz::Image img(kW, kH, gz::PixelFormat::RGBA8);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;  // rows bottom-up: y grows upwards
        const float body = RoundedBox(px, py, 64, 70, 46, 62, 26);
        const float neck = RoundedBox(px, py, 64, 142, 18, 16, 6);
        const float cap = RoundedBox(px, py, 64, 170, 24, 16, 7);
        const float shape = std::min({body, neck, cap});
        const float alpha = gz::Clamp01(0.5f - shape);
        if (alpha <= 0.0f) {
          img.SetPixel(x, y, gz::Color(1, 1, 1, 0));
          continue;
        }
        // Round shading across the bottle, a highlight stripe on its left.
        const float across = (px - 64.0f) / 46.0f;
        float shade = 0.78f + 0.22f * std::sqrt(gz::Clamp01(1.0f - across * across));
        shade += 0.25f * std::exp(-(across + 0.5f) * (across + 0.5f) * 30.0f);
        // The cap is darker, the label band lighter.
        if (cap < 0.0f) shade *= 0.62f;
        else if (body < 0.0f && py > 46 && py < 92 && std::fabs(across) < 0.8f) shade = 1.0f;
        // A thin dark outline keeps the bottle clear on any background.
        const float outline = gz::Clamp01(1.5f + shape);
        shade *= 1.0f - 0.45f * outline;
        shade = std::min(shade, 1.0f);
        img.SetPixel(x, y, gz::Color(shade, shade, shade, alpha));
      }
    return gz::Sprite::Create(std::make_shared<gz::Texture2D>(std::move(img), "Bottle"));
  }();
  return sprite;
}

}  // namespace grimzel::models
