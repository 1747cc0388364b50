// The floor under the game's start-up: the least a program must do to show its first frame
// offscreen — make the OpenGL ES context and its frame buffer on EGL at the game's size, clear
// it, read the frame back — and nothing else. bench_startup runs it beside the game binary;
// it is a plain program, not a benchmark, so its own start costs no more than that.

#include <cstdio>

#include "engine/backend/gl/egl_context.h"
#include "engine/core/log.h"

int main() {
  gz::Log::SetEchoEnabled(false);
  std::unique_ptr<gz::gl::OffscreenContext> context =
      gz::gl::OffscreenContext::Create({.width = 720, .height = 1280});
  if (!context) {
    std::fputs("startup_floor: no offscreen OpenGL ES context; see the log line above\n", stderr);
    return 1;
  }
  context->GetDevice().Clear(gz::Color{0.78f, 0.91f, 0.98f});
  const gz::Image frame = context->ReadFrameRgb();
  return frame.IsEmpty() ? 1 : 0;
}
