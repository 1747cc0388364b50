#include "apps/grimzel/platform_choice.h"

#include <cstdio>
#include <string>

#include "engine/backend/gl/gl_offscreen_platform.h"
#include "engine/backend/sdl/sdl_window_platform.h"

namespace grimzel {

std::unique_ptr<gz::Platform> ChoosePlatform(const gz::AppOptions& options) {
  if (options.offscreen) return std::make_unique<gz::gl::GlOffscreenPlatform>();
  std::string why;
  if (!gz::SdlWindowPlatform::DisplayAvailable(&why)) {
    std::fprintf(stderr,
                 "grimzel: no display to open a window on (%s).\n"
                 "Start it from a desktop session, or run it without a window: grimzel --offscreen\n",
                 why.c_str());
    return nullptr;
  }
  // A screenshot of a window needs its last frame kept after it was shown.
  return std::make_unique<gz::SdlWindowPlatform>(gz::SdlWindowDef{.keep_last_frame = !options.screenshot.empty()});
}

}  // namespace grimzel
