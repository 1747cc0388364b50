/*
 * Paints a radial white glow into a 128-texel image, moves it into a texture, and pairs that
 * material with a square mesh of the requested size.
 */
#include "content/models/makeup_light.h"

#include <algorithm>
#include <cmath>

#include "engine/image/image.h"
#include "engine/media/material.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/texture_2d.h"

namespace grimzel::models {

LampLight MakeLampLight(float size) {
  constexpr int kSize = 128;
  gz::Image glow(kSize, kSize, gz::PixelFormat::RGBA8);
  const float r = 0.5f * kSize;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Half-texel offsets measure from texel centres; without the cap at 1, the curve below would
      // climb again in the corners.
      const float t = std::min(std::hypot(x + 0.5f - r, y + 0.5f - r) / r, 1.0f);
      // A wide bright middle with a long soft fall, so the edge of the square never shows.
      const float a = 1.0f - t * t * (3.0f - 2.0f * t);
      // Halfway out, t = 0.5 gives a = 0.5 and alpha 0.175 + 0.1625, about 0.34.
      glow.SetPixel(x, y, gz::Color(1, 1, 1, 0.35f * a + 0.65f * a * a));
    }
  auto material = std::make_shared<gz::Material>(gz::ShaderKind::TintedTransparent, "LampLight");
  material->SetMainTexture(std::make_shared<gz::Texture2D>(std::move(glow), "LampGlow"));
  material->SetColor("_TintColor", gz::Color(1, 1, 1, 0));
  return {gz::CreateQuadMesh({.size = {size, size}}), std::move(material)};
}

}  // namespace grimzel::models
