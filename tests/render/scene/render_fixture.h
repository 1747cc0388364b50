#pragma once
// The offscreen fixture of the scene-render tests: a harness world with the GL offscreen platform
// (the renderer installed), helpers that build the usual pieces of a scene, and pixel checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/gl/gl_offscreen_platform.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "tests/support/harness.h"

namespace gz::test {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 240;

  void SetUp() override {
    harness_ = std::make_unique<Harness>(1.0f / 60.0f, kWidth, kHeight);
    ASSERT_TRUE(platform_.Open(world(), kWidth, kHeight))
        << "No offscreen OpenGL ES 3 context, so nothing can be rendered here: " << platform_.error();
    // A light straight from the camera: a surface facing the camera is fully lit, which makes
    // the toon colour at the head's centre a known number.
    renderer().light = {.direction = {0, 0, 1}, .color = Color(0.7f, 0.7f, 0.7f), .ambient = Color(0.3f, 0.3f, 0.3f)};
  }
  void TearDown() override {
    platform_.Close();
    harness_.reset();
  }

  World& world() { return harness_->world(); }
  Harness& harness() { return *harness_; }
  gl::SceneRenderer& renderer() { return *platform_.renderer(); }
  const gl::RenderStats& stats() { return renderer().lastFrameStats(); }

  Image Frame() {
    std::optional<Image> f = platform_.ReadFrame();
    return f ? *f : Image();
  }
  Image StepAndRead(int frames = 1) {
    harness_->Step(frames);
    return Frame();
  }

  // A camera at z = -5 looking along +z with a 40° view: the unit sphere at the origin covers
  // the middle of the screen.
  static Camera& AddCamera(Scene& scene, const CameraDef& def = {.fieldOfView = 40,
                                                               .backgroundColor = Color(0, 0, 0, 1)},
                           Vec3 position = {0, 0, -5}, std::string name = "Main Camera") {
    GameObject& g = scene.CreateObject(std::move(name));
    g.tag = Camera::kMainCameraTag;
    g.transform().SetPosition(position);
    return g.AddComponent<Camera>(def);
  }
  static MeshRenderer& AddSphere(Scene& scene, std::string name, std::shared_ptr<Material> material, Vec3 position,
                                 float radius = 1.0f) {
    GameObject& g = scene.CreateObject(std::move(name));
    g.transform().SetPosition(position);
    auto mesh = CreateSphereMesh({.radius = radius, .segments = 48, .rings = 32});
    mesh->RecalculateBounds();
    return g.AddComponent<MeshRenderer>(mesh, std::move(material));
  }
  static std::shared_ptr<Material> Toon(Color c) {
    auto m = std::make_shared<Material>(ShaderKind::ToonLit, "Toon");
    m->SetColor("_Color", c);
    return m;
  }
  static std::shared_ptr<Material> Unlit(Color c) {
    auto m = std::make_shared<Material>(ShaderKind::Unlit, "Unlit");
    m->SetColor("_Color", c);
    return m;
  }

  // Within `tolerance` (0–1) on each of r, g, b.
  static ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 3.0f / 255.0f) {
    const float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                              std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << ToString(actual) << " is not within " << tolerance * 255
                                         << "/255 of " << ToString(expected);
  }

  std::unique_ptr<Harness> harness_;
  gl::GlOffscreenPlatform platform_;
};

}  // namespace gz::test
