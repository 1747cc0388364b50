#pragma once
// An OpenGL ES 3 context without a window, for tests, tools and `grimzel --offscreen`: EGL on
// Mesa's surfaceless platform (no display server needed), or a pbuffer on the default display when
// that platform is missing. Drawing goes to a framebuffer object of the requested size, which
// stands in for the window's back buffer.

#include <memory>
#include <string>

#include "engine/backend/gl/gl_device.h"
#include "engine/image/image.h"

namespace gz::gl {

namespace detail {
struct EglHandles;  // the EGL display, context and surface; EGL's headers stay in the .cpp
}

struct OffscreenContextDef {
  int width = 720;
  int height = 1280;
  bool depth = true;  // a depth + stencil attachment on the framebuffer
};

class OffscreenContext {
 public:
  // ---- Making --------------------------------------------------------------------------
  // Creates the context, makes it current on this thread and binds its framebuffer. On failure
  // returns nullptr, logs why, and puts the reason into `error` when given.
  static std::unique_ptr<OffscreenContext> Create(const OffscreenContextDef& def = {}, std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // ---- Use -----------------------------------------------------------------------------
  // Makes the context current on the calling thread and binds its framebuffer.
  bool MakeCurrent();
  Device& GetDevice() { return device_; }
  const Framebuffer& GetFramebuffer() const { return framebuffer_; }
  int Width() const { return framebuffer_.Width(); }
  int Height() const { return framebuffer_.Height(); }
  // A new framebuffer of another size (the old contents are gone).
  bool Resize(int width, int height);
  // Waits until everything drawn is done, then reads the whole frame (RGB8, origin bottom-left).
  Image ReadFrameRgb();
  // Ends a frame: fences it and waits until the frame before it is done, so at most one frame is
  // ever queued in the driver (nothing shows an offscreen frame, so nothing else ever waits).
  void EndFrame();
  // "surfaceless" or "pbuffer": which way the context was made.
  const std::string& PlatformName() const { return platform_; }

 private:
  OffscreenContext() = default;
  std::unique_ptr<detail::EglHandles> egl_;
  Device device_;
  Framebuffer framebuffer_;
  GLsync frame_fence_ = nullptr;  // the last ended frame, not yet known to be done
  bool finish_frames_ = false;     // the fence wait failed once: EndFrame finishes instead
  bool depth_ = true;
  std::string platform_;
};

}  // namespace gz::gl
