#include "content/models/workshop_props.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "content/models/picture_cache.h"
#include "engine/math/mathf.h"
#include "engine/media/mesh_shapes.h"

namespace grimzel::models {

using gz::Color;
using gz::Vec2;
using gz::Vec3;

std::shared_ptr<gz::Mesh> MakeBackdropMesh(float panel_width, float height) {
  auto mesh = gz::CreateQuadMesh({.size = {panel_width * (kBackdropPanels + 2 * kBackdropMarginPanels), height}});
  mesh->name = "Backdrop";
  return mesh;
}

gz::Image PaintBackdropPicture(const Palette& colours) {
  constexpr int kPanelWidth = 256, kHeight = 512;
  constexpr int kAllPanels = kBackdropPanels + 2 * kBackdropMarginPanels;
  constexpr int kWidth = kPanelWidth * kAllPanels;
  // Each workshop's tint, mixed into the character's sky: warm pink for makeup, sunny for the
  // grimaces, sea-green for the hair wash, lilac for the poses.
  const Color tints[kBackdropPanels] = {
      {1.0f, 0.78f, 0.84f}, {1.0f, 0.93f, 0.62f}, {0.68f, 0.93f, 0.86f}, {0.84f, 0.78f, 1.0f}};
  // One sky across the whole strip: each workshop's middle keeps its own tint, and the tints melt
  // into each other round the borders, so a wide screen that shows the neighbours sees no seam.
  // The margins carry the end tints on, for screens wider than the four panels.
  std::vector<Color> top(kWidth), bottom(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    const float u = std::clamp((static_cast<float>(x) + 0.5f) / kPanelWidth - kBackdropMarginPanels - 0.5f, 0.0f,
                               static_cast<float>(kBackdropPanels - 1));
    const int i = std::min(static_cast<int>(u), kBackdropPanels - 2);
    const Color tint = Mix(tints[i], tints[i + 1], SmoothStep(0.35f, 0.65f, u - static_cast<float>(i)));
    top[static_cast<size_t>(x)] = Mix(colours.backdrop_top, tint, 0.45f);
    bottom[static_cast<size_t>(x)] = Mix(colours.backdrop_bottom, tint, 0.3f);
  }
  struct Bubble {
    Vec2 at;
    float radius;
  };
  // Fixed bubbles per panel, margins included: the same picture every time. A bubble may cross
  // into the next panel; nothing cuts it at a border.
  std::vector<Bubble> bubbles;
  bubbles.reserve(9 * kAllPanels);
  for (int p = -kBackdropMarginPanels; p < kBackdropPanels + kBackdropMarginPanels; ++p) {
    uint32_t seed = 1234u + static_cast<uint32_t>(p) * 7919u;  // the margins' p < 0 wrap to seeds of their own
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float left = static_cast<float>((p + kBackdropMarginPanels) * kPanelWidth);
    for (int k = 0; k < 9; ++k)
      bubbles.push_back({{left + next() * kPanelWidth, next() * kHeight}, 14.0f + next() * 34.0f});
  }
  // Most columns share their sky with their neighbours (the panels' middles and the margins keep
  // one tint each): a row is worked out once per run of equal columns and filled along it.
  struct Run {
    int from, to;
  };
  std::vector<Run> runs;
  for (int x = 0; x < kWidth; ++x) {
    const size_t i = static_cast<size_t>(x);
    const bool same = x > 0 && top[i].r == top[i - 1].r && top[i].g == top[i - 1].g && top[i].b == top[i - 1].b &&
                      bottom[i].r == bottom[i - 1].r && bottom[i].g == bottom[i - 1].g &&
                      bottom[i].b == bottom[i - 1].b;
    if (same)
      runs.back().to = x + 1;
    else
      runs.push_back({x, x + 1});
  }
  std::vector<size_t> run_of(kWidth);  // the run each column belongs to
  for (size_t r = 0; r < runs.size(); ++r)
    for (int x = runs[r].from; x < runs[r].to; ++x) run_of[static_cast<size_t>(x)] = r;
  std::vector<Color> sky(runs.size());  // each run's sky in the current row
  gz::Image image(kWidth, kHeight, gz::PixelFormat::RGBA8, Color::White());
  std::vector<Color> row(kWidth);  // the bubbles' texels of the current row
  // The row a texel's bubble colour was last started in: it starts from the sky once per row.
  std::vector<int> bubbled(kWidth, -1);
  std::vector<int> touched;
  touched.reserve(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    const float s = SmoothStep(0.0f, 1.0f, static_cast<float>(y) / (kHeight - 1));
    uint8_t* out = image.Row(y);
    for (size_t r = 0; r < runs.size(); ++r) {
      const size_t first = static_cast<size_t>(runs[r].from);
      sky[r] = Mix(bottom[first], top[first], s);
      uint8_t px[4];
      PutOpaque(px, sky[r]);
      for (int x = runs[r].from; x < runs[r].to; ++x) std::copy(px, px + 4, out + 4 * x);
    }
    // Each bubble this row crosses brightens only its own span, in the bubbles' order, so
    // overlapping bubbles stack as they always have.
    touched.clear();
    for (const Bubble& b : bubbles) {
      const float dy = static_cast<float>(y) - b.at.y;
      if (std::fabs(dy) >= b.radius) continue;
      const float dx = std::sqrt(b.radius * b.radius - dy * dy);
      const int from = std::max(0, static_cast<int>(std::floor(b.at.x - dx)));
      const int to = std::min(kWidth, static_cast<int>(std::ceil(b.at.x + dx)) + 1);
      const float solid = b.radius - 2.0f;
      for (int x = from; x < to; ++x) {
        // Only the bubble's 2-texel soft rim needs the distance itself.
        const float d2 = Vec2{static_cast<float>(x) - b.at.x, dy}.SqrLength();
        if (d2 >= b.radius * b.radius) continue;
        const float inside = d2 <= solid * solid ? 1.0f : SmoothStep(b.radius, solid, std::sqrt(d2));
        if (inside <= 0.0f) continue;
        const size_t i = static_cast<size_t>(x);
        if (bubbled[i] != y) {
          bubbled[i] = y;
          touched.push_back(x);
          row[i] = sky[run_of[i]];
        }
        row[i] = Mix(row[i], Color::White(), 0.28f * inside);
      }
    }
    for (int x : touched) PutOpaque(out + 4 * x, row[static_cast<size_t>(x)]);
  }
  return image;
}

std::shared_ptr<gz::Texture2D> MakeBackdropTexture(const Palette& colours) {
  // The sky's two colours are all the picture depends on.
  static PictureCache<8> pictures(2);
  const Color top = colours.backdrop_top, bottom = colours.backdrop_bottom;
  const PictureCache<8>::Key key{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a};
  auto texture = std::make_shared<gz::Texture2D>(
      pictures.Get(key, [&] { return PaintBackdropPicture(colours); }), "Backdrop");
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
