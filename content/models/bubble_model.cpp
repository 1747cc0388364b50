#include "content/models/bubble_model.h"

#include <algorithm>
#include <cmath>

#include "content/models/head_shape.h"
#include "engine/image/image.h"
#include "engine/math/mathf.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/texture_2d.h"

namespace grimzel::models {

namespace {

// The picture, white so the tint gives it its colour; alpha carries the shape.
std::shared_ptr<gz::Texture2D> BubbleTexture() {
  static const std::shared_ptr<gz::Texture2D> texture = [] {
    constexpr int kSize = 96;
    gz::Image img(kSize, kSize, gz::PixelFormat::RGBA8);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
        const float d = std::sqrt(dx * dx + dy * dy);
        // One texel of soft edge keeps the outline round at any size.
        const float inside = gz::Clamp01((1.0f - d) * r * 0.5f);
        // A film that thickens towards the rim, as a real bubble looks.
        const float film = 0.38f + 0.5f * std::pow(gz::Clamp01(d), 4.0f);
        // The glint: a bright spot up and to the left, and a faint one opposite it.
        const float g1 = std::exp(-((dx + 0.38f) * (dx + 0.38f) + (dy - 0.4f) * (dy - 0.4f)) * 40.0f);
        const float g2 = 0.5f * std::exp(-((dx - 0.42f) * (dx - 0.42f) + (dy + 0.45f) * (dy + 0.45f)) * 90.0f);
        const float glint = std::min(1.0f, g1 + g2);
        const float alpha = inside * std::min(1.0f, film + glint);
        // The body is a little darker than the glint so the tint shows and the glint stays white.
        const float shade = 0.82f + 0.18f * glint;
        img.SetPixel(x, y, gz::Color(shade, shade, shade, alpha));
      }
    return std::make_shared<gz::Texture2D>(std::move(img), "Bubble");
  }();
  return texture;
}

// Rings of zones round the top of the head, towards the face and the sides (y up, -z towards
// the camera). The crown and the back are left bare: the camera never sees them, and foam there
// could not be washed off in sight.
struct Ring {
  float polar;  // degrees from straight up
  int count;
  float from, to;  // azimuth range, degrees: 0 is the face (-z), +90 the character's left
};
constexpr Ring kRings[] = {{36, 4, -45, 45}, {46, 6, -68, 68}, {57, 7, -80, 80}};
constexpr int ZoneCount() {
  int n = 0;
  for (const Ring& r : kRings) n += r.count;
  return n;
}
static_assert(ZoneCount() == kFoamZones);

}  // namespace

std::shared_ptr<gz::Mesh> MakeBubbleMesh() {
  return gz::CreateQuadMesh({.size = {kBubbleSize, kBubbleSize}});
}

std::shared_ptr<gz::Material> BubbleMaterial(gz::Color tint) {
  auto m = std::make_shared<gz::Material>(gz::ShaderKind::TintedTransparent, "Bubble");
  m->SetColor("_TintColor", tint);
  m->SetMainTexture(BubbleTexture());
  return m;
}

std::vector<FoamZone> FoamZonesOn(const HeadShape& shape, float lowest) {
  std::vector<FoamZone> zones;
  const float size = 0.44f * shape.MaxRadius() / 1.3f;
  for (const Ring& ring : kRings) {
    for (int k = 0; k < ring.count; ++k) {
      const float t = ring.count == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(ring.count - 1);
      const float azimuth = (ring.from + (ring.to - ring.from) * t) * gz::kDeg2Rad;
      // A zone that would reach over the eyes climbs towards the crown, a degree at a time,
      // until its lower half clears them (or it nears the crown's ring).
      gz::Vec3 p;
      for (float polar_deg = ring.polar;; polar_deg -= 1.0f) {
        const float polar = polar_deg * gz::kDeg2Rad;
        const gz::Vec3 d{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                         -std::sin(polar) * std::cos(azimuth)};
        p = shape.SurfacePoint(d);
        if (p.y - 0.5f * size >= lowest || polar_deg <= kRings[0].polar - 10.0f) break;
      }
      zones.push_back({.centre = p, .normal = shape.Normal(p), .size = size});
    }
  }
  return zones;
}

}  // namespace grimzel::models
