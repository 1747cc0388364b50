#include "apps/grimzel/platform_choice.h"

#include <cstdio>

#include "engine/backend/headless/headless_platform.h"

namespace grimzel {

std::unique_ptr<gz::Platform> ChoosePlatform(const gz::AppOptions& options) {
  // FIXME: the offscreen GL and SDL window platforms take over here once the renderer lands;
  // until then every run is headless (it steps the game but draws nothing).
  if (!options.offscreen)
    std::fprintf(stderr, "grimzel: no window backend yet; running headless\n");
  return std::make_unique<gz::HeadlessPlatform>();
}

}  // namespace grimzel
