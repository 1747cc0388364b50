// Label render: a laid-out label drawn from the glyph atlas with the text shader and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/backend/gl/egl_context.h"
#include "engine/backend/gl/shaders.h"
#include "engine/text/font_set.h"

namespace gz::gl {
namespace {

struct TextVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
  float glyph_kind;
};

constexpr VertexAttribute kTextAttributes[] = {
    {kAttribPosition, 3, GL_FLOAT, offsetof(TextVertex, position)},
    {kAttribUv, 2, GL_FLOAT, offsetof(TextVertex, uv)},
    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(TextVertex, color)},
    {kAttribGlyphKind, 1, GL_FLOAT, offsetof(TextVertex, glyph_kind)},
};

// Screen pixels (origin bottom-left) to clip space.
Mat4 PixelProjection(int w, int h) {
  Mat4 m;
  m.m[0][0] = 2.0f / w;
  m.m[1][1] = 2.0f / h;
  m.m[3][0] = -1.0f;
  m.m[3][1] = -1.0f;
  return m;
}

TEST(TextRender, LabelPixelsAppearWhereItsGlyphsStandAndEmojiKeepTheirColours) {
  constexpr int kW = 320, kH = 64;
  std::string error;
  auto context = OffscreenContext::Create({.width = kW, .height = kH}, &error);
  ASSERT_NE(context, nullptr) << "No offscreen OpenGL ES 3 context could be created: " << error;
  auto fonts = FontSet::Load();
  ASSERT_NE(fonts, nullptr) << "the game's fonts are not installed (scripts/setup)";

  const TextLayout layout = fonts->Layout("Fran\xC3\xA7" "ais \xF0\x9F\x98\x80", {8, 0, kW - 16.0f, kH},
                                          {.size = 32, .vertical_align = TextVerticalAlign::Middle});
  ASSERT_EQ(layout.quads.size(), 9u);
  std::vector<TextVertex> vertices;
  std::vector<uint16_t> indices;
  for (const GlyphQuad& q : layout.quads) {
    ASSERT_EQ(q.page, 0);
    const auto base = static_cast<uint16_t>(vertices.size());
    const float kind = q.color ? 1.0f : 0.0f;
    const Vec2 lo = q.screen.Min(), hi = q.screen.Max(), uv0 = q.uv.Min(), uv1 = q.uv.Max();
    vertices.push_back({{lo.x, lo.y, 0}, {uv0.x, uv0.y}, {20, 20, 160, 255}, kind});
    vertices.push_back({{hi.x, lo.y, 0}, {uv1.x, uv0.y}, {20, 20, 160, 255}, kind});
    vertices.push_back({{hi.x, hi.y, 0}, {uv1.x, uv1.y}, {20, 20, 160, 255}, kind});
    vertices.push_back({{lo.x, hi.y, 0}, {uv0.x, uv1.y}, {20, 20, 160, 255}, kind});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
  }

  Device& dev = context->GetDevice();
  const Program text = dev.CreateProgram(TextShader().name, TextShader().vertex, TextShader().fragment);
  ASSERT_TRUE(text.Valid());
  Texture atlas = dev.CreateTexture(fonts->Atlas().Page(0));
  Buffer vb = dev.CreateVertexBuffer(std::as_bytes(std::span(vertices)));
  Buffer ib = dev.CreateIndexBuffer(std::span<const uint16_t>(indices));
  VertexArray va = dev.CreateVertexArray(vb, {sizeof(TextVertex), kTextAttributes}, &ib);
  dev.Clear(Color::White());
  dev.SetBlendMode(BlendMode::Alpha);
  dev.SetDepth(false, false);
  dev.UseProgram(text);
  text.SetMat4(kUniformViewProjection, PixelProjection(kW, kH));
  text.SetInt(kPropMainTex, 0);
  dev.BindTexture(atlas, 0);
  dev.Draw(va, 0, static_cast<int>(indices.size()));
  ASSERT_TRUE(Device::CheckErrors("text draw"));
  const Image frame = context->ReadFrameRgb();

  auto inside_any_quad = [&](int x, int y, bool color) {
    for (const GlyphQuad& q : layout.quads)
      if (q.color == color && q.screen.Contains({x + 0.5f, y + 0.5f})) return true;
    return false;
  };
  int ink_in_letters = 0, colour_in_emoji = 0, stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = frame.PixelAt(x, y);
      const bool white = p[0] > 250 && p[1] > 250 && p[2] > 250;
      if (inside_any_quad(x, y, false)) {
        ink_in_letters += p[2] > p[0] + 60;  // the blue text colour
      } else if (inside_any_quad(x, y, true)) {
        colour_in_emoji += p[0] > 150 && p[2] < 100;  // the yellow face, not the text's blue
      } else {
        stray += !white;
      }
    }
  EXPECT_GT(ink_in_letters, 300);
  EXPECT_GT(colour_in_emoji, 200);
  EXPECT_EQ(stray, 0);
}

}  // namespace
}  // namespace gz::gl
