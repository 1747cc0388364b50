// Label render: the offscreen GL ES 3 context, the device and the renderer's shaders, drawn and read back.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/backend/gl/egl_context.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/shaders.h"
#include "engine/core/log.h"

namespace gz::gl {
namespace {

struct UiVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

constexpr VertexAttribute kUiAttributes[] = {
    {kAttribPosition, 3, GL_FLOAT, offsetof(UiVertex, position)},
    {kAttribUv, 2, GL_FLOAT, offsetof(UiVertex, uv)},
    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(UiVertex, color)},
};

class OffscreenGl : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;

  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create({.width = kWidth, .height = kHeight}, &error);
    ASSERT_NE(context_, nullptr) << "No offscreen OpenGL ES 3 context could be created, so nothing can be "
                                    "rendered on this machine: "
                                 << error;
    ASSERT_EQ(context_->Width(), kWidth);
  }

  Device& device() { return context_->GetDevice(); }

  // A quad from (x0, y0) to (x1, y1) in clip space, uv (0, 0) at its bottom-left, in one colour.
  void DrawQuad(const Program& program, float x0, float y0, float x1, float y1, std::array<uint8_t, 4> rgba) {
    const UiVertex v[4] = {{{x0, y0, 0}, {0, 0}, {rgba[0], rgba[1], rgba[2], rgba[3]}},
                           {{x1, y0, 0}, {1, 0}, {rgba[0], rgba[1], rgba[2], rgba[3]}},
                           {{x1, y1, 0}, {1, 1}, {rgba[0], rgba[1], rgba[2], rgba[3]}},
                           {{x0, y1, 0}, {0, 1}, {rgba[0], rgba[1], rgba[2], rgba[3]}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Buffer vb = device().CreateVertexBuffer(std::as_bytes(std::span(v)));
    Buffer ib = device().CreateIndexBuffer(std::span<const uint16_t>(indices));
    VertexArray va = device().CreateVertexArray(vb, {sizeof(UiVertex), kUiAttributes}, &ib);
    ASSERT_TRUE(va.Valid());
    device().UseProgram(program);
    program.SetMat4(kUniformViewProjection, Mat4::Identity());
    program.SetInt(kPropMainTex, 0);
    device().Draw(va, 0, 6);
    ASSERT_TRUE(Device::CheckErrors("DrawQuad"));
  }

  Program UiProgram() {
    Program p = device().CreateProgram(UiShader().name, UiShader().vertex, UiShader().fragment);
    EXPECT_TRUE(p.Valid());
    return p;
  }

  static Color Pixel(const Image& frame, int x, int y) { return frame.GetPixel(x, y); }

  std::unique_ptr<OffscreenContext> context_;
};

TEST_F(OffscreenGl, EveryRendererShaderCompilesAndLinks) {
  for (const ShaderSource* s : {&ToonLitShader(), &UnlitShader(), &TintedTransparentShader(), &AdditiveShader(),
                                &ParticlesShader(), &UiShader(), &TextShader()}) {
    LogCapture log;
    const Program p = device().CreateProgram(s->name, s->vertex, s->fragment);
    EXPECT_TRUE(p.Valid()) << s->name << ":\n" << log.Text();
    EXPECT_TRUE(p.HasUniform(kPropMainTex)) << s->name;
  }
  // The toon shader really reads its material properties (none was optimised away by a typo).
  const Program toon = device().CreateProgram("toon", ToonLitShader().vertex, ToonLitShader().fragment);
  for (std::string_view u : {kPropColor, kPropShadowColor, kPropRimColor, kPropRimWidth, kPropToonThreshold,
                             kUniformLightDirection, kUniformCameraPosition, kUniformNormalMatrix})
    EXPECT_TRUE(toon.HasUniform(u)) << u;
  EXPECT_TRUE(device().CreateProgram("tinted", TintedTransparentShader().vertex, TintedTransparentShader().fragment)
                  .HasUniform(kPropTintColor));
}

TEST_F(OffscreenGl, ABrokenShaderLogsTheStageAndTheNumberedSource) {
  LogCapture log;
  const Program p = device().CreateProgram("Broken", UiShader().vertex,
                                           "#version 300 es\nprecision mediump float;\nout vec4 c;\n"
                                           "void main() { c = undefined_thing; }\n");
  EXPECT_FALSE(p.Valid());
  EXPECT_TRUE(log.Contains("Shader 'Broken': the fragment shader does not compile")) << log.Text();
  EXPECT_TRUE(log.Contains("4: void main() { c = undefined_thing; }")) << log.Text();
}

TEST_F(OffscreenGl, UiQuadIsReadBackWithItsTextureColourAtTheCentre) {
  const Program ui = UiProgram();
  Texture tex = device().CreateTexture(Image(2, 2, PixelFormat::RGBA8, Color::Bytes(200, 100, 50)));
  ASSERT_TRUE(tex.Valid());
  device().BindFramebuffer(&context_->GetFramebuffer());
  device().Clear(Color::Bytes(0, 0, 255));
  device().SetBlendMode(BlendMode::Alpha);
  device().BindTexture(tex, 0);
  DrawQuad(ui, -0.5f, -0.5f, 0.5f, 0.5f, {255, 255, 255, 255});
  const Image frame = context_->ReadFrameRgb();
  ASSERT_EQ(frame.Format(), PixelFormat::RGB8);
  ASSERT_EQ(frame.Width(), kWidth);
  ASSERT_EQ(frame.Height(), kHeight);
  EXPECT_EQ(Pixel(frame, kWidth / 2, kHeight / 2), Color::Bytes(200, 100, 50));
  EXPECT_EQ(Pixel(frame, 2, 2), Color::Bytes(0, 0, 255));
  EXPECT_EQ(Pixel(frame, kWidth - 3, kHeight - 3), Color::Bytes(0, 0, 255));

  // Vertex colour tints, alpha blends over what is there.
  DrawQuad(ui, -0.5f, -0.5f, 0.5f, 0.5f, {255, 0, 255, 128});
  const Color blended = context_->ReadFrameRgb().GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(blended.r, 200 / 255.0f, 2 / 255.0f);
  EXPECT_NEAR(blended.g, 100 / 255.0f * 127 / 255.0f, 2 / 255.0f);
  EXPECT_NEAR(blended.b, 50 / 255.0f, 2 / 255.0f);
}

// Upload, draw and read-back orientation together: texture row 0 is the bottom, the frame's row 0
// is the bottom of the screen.
TEST_F(OffscreenGl, ImagesAndFramesAreBottomUpEndToEnd) {
  const Program ui = UiProgram();
  Image two_rows(1, 2, PixelFormat::RGB8);
  two_rows.SetPixel(0, 0, Color::Red());    // bottom texel
  two_rows.SetPixel(0, 1, Color::Green());  // top texel
  Texture tex = device().CreateTexture(two_rows, {.linear = false});
  device().Clear(Color::Black());
  device().SetBlendMode(BlendMode::Opaque);
  device().BindTexture(tex, 0);
  DrawQuad(ui, -1, -1, 1, 0, {255, 255, 255, 255});  // the bottom half of the screen only
  const Image frame = context_->ReadFrameRgb();
  EXPECT_EQ(Pixel(frame, 10, kHeight / 8), Color::Red());
  EXPECT_EQ(Pixel(frame, 10, 3 * kHeight / 8), Color::Green());
  EXPECT_EQ(Pixel(frame, 10, 7 * kHeight / 8), Color::Black());
}

TEST_F(OffscreenGl, UpdateTextureUploadsOnlyTheGivenRectangle) {
  const Program ui = UiProgram();
  Image cpu(4, 4, PixelFormat::RGBA8, Color::White());
  Texture tex = device().CreateTexture(cpu, {.linear = false});
  cpu.Fill(Color::Green());                   // changed everywhere on the CPU...
  cpu.FillRect({2, 2, 2, 2}, Color::Red());   // ...but only this part is uploaded
  ASSERT_TRUE(device().UpdateTexture(tex, cpu, {2, 2, 2, 2}));
  device().SetBlendMode(BlendMode::Opaque);
  device().BindTexture(tex, 0);
  DrawQuad(ui, -1, -1, 1, 1, {255, 255, 255, 255});
  const Image frame = context_->ReadFrameRgb();
  EXPECT_EQ(Pixel(frame, 3 * kWidth / 4, 3 * kHeight / 4), Color::Red());
  EXPECT_EQ(Pixel(frame, kWidth / 4, kHeight / 4), Color::White());
  EXPECT_EQ(Pixel(frame, 3 * kWidth / 4, kHeight / 4), Color::White());
  EXPECT_EQ(Pixel(frame, kWidth / 4, 3 * kHeight / 4), Color::White());
}

TEST_F(OffscreenGl, ResizedFramebufferReadsBackAtTheNewSize) {
  ASSERT_TRUE(context_->Resize(30, 20));
  device().Clear(Color::Bytes(10, 20, 30));
  const Image frame = context_->ReadFrameRgb();
  EXPECT_EQ(frame.Width(), 30);
  EXPECT_EQ(frame.Height(), 20);
  EXPECT_EQ(frame.GetPixel(29, 19), Color::Bytes(10, 20, 30));
}

}  // namespace
}  // namespace gz::gl
