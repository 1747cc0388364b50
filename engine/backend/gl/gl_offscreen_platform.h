#pragma once
// The platform of `grimzel --offscreen`, render tests and tools: the scene renderer on an EGL
// context without a window (Mesa's surfaceless platform), drawing into a framebuffer of the
// screen's size. No display server is needed; no input arrives but what a script feeds.
//
//   gz::gl::GlOffscreenPlatform platform;
//   platform.Open(world, 720, 1280);   // installs the renderer into the world
//   world.Step(1 / 60.0f);
//   std::optional<gz::Image> frame = platform.ReadFrame();

#include <chrono>
#include <memory>
#include <optional>

#include "engine/app/platform.h"
#include "engine/backend/gl/egl_context.h"
#include "engine/backend/gl/scene_renderer.h"

namespace gz::gl {

class GlOffscreenPlatform : public Platform, public ScreenTarget {
 public:
  explicit GlOffscreenPlatform(const SceneRendererDef& def = {}) : def_(def) {}
  ~GlOffscreenPlatform() override;

  // ---- Platform --------------------------------------------------------------------------
  // Makes the context and the framebuffer, sets the world's screen size, installs the renderer.
  bool Open(World& world, int width, int height) override;
  // Detaches the renderer (its GL objects go) and destroys the context.
  void Close() override;
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  // Nothing to show; keeps at most one frame queued in the driver (see EndFrame).
  void Present(World&) override;
  bool QuitRequested() const override { return false; }
  // The framebuffer as the last frame left it (RGB8, origin bottom-left).
  std::optional<Image> ReadFrame() override;
  float FrameSeconds() override;
  const char* Name() const override { return "offscreen"; }

  // ---- ScreenTarget: the framebuffer follows the screen's size -------------------------------
  bool BindScreen(int width, int height) override;

  // ---- For tests and tools ----------------------------------------------------------------
  SceneRenderer* renderer() const { return renderer_.get(); }
  OffscreenContext* context() const { return context_.get(); }
  // Why Open failed (empty when it did not).
  const std::string& error() const { return error_; }

 private:
  SceneRendererDef def_;
  std::unique_ptr<OffscreenContext> context_;
  std::shared_ptr<SceneRenderer> renderer_;
  std::string error_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace gz::gl
