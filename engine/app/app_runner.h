#pragma once
// Runs the game: opens the platform, lets the game set up the world (register scenes, create
// the objects that live across scenes), opens the first scene, steps frames until the end, and
// writes the screenshot and the scene dump asked for.

#include <functional>

#include "engine/app/app_options.h"
#include "engine/app/platform.h"

namespace gz {

class World;

struct AppSetup {
  // Registers scenes and creates persistent objects; runs before the first scene opens.
  std::function<void(World&)> before_first_scene;
  // Runs after the world's last frame, before the dump (saves, goodbyes).
  std::function<void(World&)> on_quit;
};

// Returns the process exit status: 0 after --frames frames or a quit (a closed or lost window,
// SIGINT or SIGTERM: each ends the run at the end of its frame and still writes the outputs),
// else non-zero with a message on stderr. While the platform is paused no frame runs or counts.
int RunApp(const AppOptions& options, Platform& platform, const AppSetup& setup);

}  // namespace gz
