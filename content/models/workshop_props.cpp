#include "content/models/workshop_props.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"
#include "engine/media/mesh_shapes.h"

namespace grimzel::models {

using gz::Color;
using gz::Vec2;
using gz::Vec3;

std::shared_ptr<gz::Mesh> MakeBackdropMesh(float panel_width, float height) {
  auto mesh = gz::CreateQuadMesh({.size = {panel_width * kBackdropPanels, height}});
  mesh->name = "Backdrop";
  return mesh;
}

std::shared_ptr<gz::Texture2D> MakeBackdropTexture(const Palette& colours) {
  constexpr int kPanelWidth = 256, kHeight = 512;
  // Each workshop's tint, mixed into the character's sky: warm pink for makeup, sunny for the
  // grimaces, sea-green for the hair wash, lilac for the poses.
  const Color tints[kBackdropPanels] = {
      {1.0f, 0.78f, 0.84f}, {1.0f, 0.93f, 0.62f}, {0.68f, 0.93f, 0.86f}, {0.84f, 0.78f, 1.0f}};
  gz::Image image(kPanelWidth * kBackdropPanels, kHeight, gz::PixelFormat::RGBA8, Color::White());
  struct Bubble {
    Vec2 at;
    float radius;
  };
  for (int p = 0; p < kBackdropPanels; ++p) {
    // Fixed bubbles per panel: the same picture every time.
    std::vector<Bubble> bubbles;
    bubbles.reserve(9);
    uint32_t seed = 1234u + static_cast<uint32_t>(p) * 7919u;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int k = 0; k < 9; ++k)
      bubbles.push_back({{next() * kPanelWidth, next() * kHeight}, 14.0f + next() * 34.0f});
    const Color top = Mix(colours.backdrop_top, tints[p], 0.45f);
    const Color bottom = Mix(colours.backdrop_bottom, tints[p], 0.3f);
    for (int y = 0; y < kHeight; ++y) {
      const float v = static_cast<float>(y) / (kHeight - 1);
      Color row = Mix(bottom, top, SmoothStep(0.0f, 1.0f, v));
      row.a = 1.0f;
      // The row's gradient colour goes down in one fill; only the texels some bubble covers
      // (the span of x where this row crosses it) are worked out one by one.
      image.FillRect({p * kPanelWidth, y, kPanelWidth, 1}, row);
      bool covered[kPanelWidth] = {};
      for (const Bubble& b : bubbles) {
        const float dy = static_cast<float>(y) - b.at.y;
        if (std::fabs(dy) >= b.radius) continue;
        const float dx = std::sqrt(b.radius * b.radius - dy * dy);
        const int from = std::max(0, static_cast<int>(std::floor(b.at.x - dx)));
        const int to = std::min(kPanelWidth, static_cast<int>(std::ceil(b.at.x + dx)) + 1);
        std::fill(covered + from, covered + std::max(from, to), true);
      }
      for (int x = 0; x < kPanelWidth; ++x) {
        if (!covered[x]) continue;
        Color c = row;
        for (const Bubble& b : bubbles) {
          // Only the bubble's 2-texel soft rim needs the distance itself.
          const float d2 =
              Vec2{static_cast<float>(x) - b.at.x, static_cast<float>(y) - b.at.y}.SqrLength();
          if (d2 >= b.radius * b.radius) continue;
          const float solid = b.radius - 2.0f;
          const float inside =
              d2 <= solid * solid ? 1.0f : SmoothStep(b.radius, solid, std::sqrt(d2));
          if (inside > 0.0f) c = Mix(c, Color::White(), 0.28f * inside);
        }
        image.SetPixel(p * kPanelWidth + x, y, c);
      }
    }
  }
  auto texture = std::make_shared<gz::Texture2D>(std::move(image), "Backdrop");
  texture->SetWrapMode(gz::WrapMode::Clamp);
  return texture;
}

std::shared_ptr<gz::Mesh> MakeHandleMesh() {
  auto mesh = gz::CreateSphereMesh({.radius = 1.0f, .segments = 20, .rings = 14});
  const Color body{1.0f, 0.55f, 0.35f};
  std::vector<Color> colors;
  for (const Vec3& p : mesh->vertices()) {
    const float shine = SmoothStep(
        0.55f, 0.85f, Vec3::Dot(p.Normalized(), Vec3{-0.45f, 0.55f, -0.7f}.Normalized()));
    colors.push_back(Mix(body, Color::White(), shine));
  }
  mesh->SetColors(std::move(colors));
  mesh->name = "Handle";
  return mesh;
}

std::shared_ptr<gz::Mesh> MakeRingMesh(Vec2 inner, Vec2 outer) {
  MeshBuilder b;
  constexpr int kSegments = 48;
  std::vector<std::vector<uint32_t>> rows(2);
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2.0f * gz::kPi * static_cast<float>(i) / kSegments;
    rows[0].push_back(b.Add({inner.x * std::cos(a), inner.y * std::sin(a), 0}));
    rows[1].push_back(b.Add({outer.x * std::cos(a), outer.y * std::sin(a), 0}));
  }
  b.Grid(
      rows,
      [](int, int) {
        return Vec3{0, 0, -1};
      },
      true);
  return b.Build("Ring");
}

}  // namespace grimzel::models
