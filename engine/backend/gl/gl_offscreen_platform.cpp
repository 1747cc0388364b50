/*
 * Renders the scene without a window, into a framebuffer owned by an offscreen context. Open
 * builds the context and then the renderer that draws with its device; Close undoes this in
 * reverse. A null context_ means closed, and BindScreen, Present and ReadFrame check it first.
 */
#include "engine/backend/gl/gl_offscreen_platform.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz::gl {

GlOffscreenPlatform::~GlOffscreenPlatform() { Close(); }

bool GlOffscreenPlatform::Open(World& world, int width, int height) {
  // Reopening starts from the closed state, so a failed Create leaves no old context behind.
  Close();
  error_.clear();
  context_ = OffscreenContext::Create({.width = width, .height = height, .depth = true}, &error_);
  if (!context_) return false;
  world.input().SetScreenSize(width, height);
  renderer_ = InstallSceneRenderer(world, context_->GetDevice(), *this, def_);
  // Keeps setup time out of the first FrameSeconds.
  last_ = std::chrono::steady_clock::now();
  return true;
}

void GlOffscreenPlatform::Close() {
  if (!context_) return;
  // GL names are freed in whichever context is current, so this precedes Detach.
  context_->MakeCurrent();
  // The world may outlive this platform: its system keeps the renderer, detached and harmless.
  if (renderer_) renderer_->Detach();
  renderer_.reset();
  context_.reset();
}

bool GlOffscreenPlatform::BindScreen(int width, int height) {
  if (!context_) return false;
  if ((context_->Width() != width || context_->Height() != height) && !context_->Resize(width, height)) {
    Log::Error("GlOffscreenPlatform: the framebuffer cannot take the screen size " + std::to_string(width) + "x" +
               std::to_string(height));
    return false;
  }
  context_->GetDevice().BindFramebuffer(&context_->GetFramebuffer());
  return true;
}

void GlOffscreenPlatform::Present(World&) {
  if (context_) context_->EndFrame();
}

std::optional<Image> GlOffscreenPlatform::ReadFrame() {
  if (!context_) return std::nullopt;
  Image frame = context_->ReadFrameRgb();
  if (frame.IsEmpty()) return std::nullopt;
  return frame;
}

// Measures from the previous call or Open: calls 16 ms and 20 ms after Open return 0.016 and
// 0.004.
float GlOffscreenPlatform::FrameSeconds() {
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace gz::gl
