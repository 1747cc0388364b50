#pragma once
// Picks the backend the options ask for: an offscreen GL context, or a desktop window.

#include <memory>

#include "engine/app/app_options.h"
#include "engine/app/platform.h"

namespace grimzel {

std::unique_ptr<gz::Platform> ChoosePlatform(const gz::AppOptions& options);

}  // namespace grimzel
