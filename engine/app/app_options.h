#pragma once
// Command-line options of the game binary, which make it testable as a whole program.

#include <optional>
#include <string>
#include <vector>

namespace gz {

struct AppOptions {
  bool offscreen = false;           // --offscreen: no window (EGL)
  int width = 720, height = 1280;   // --size WxH
  std::string scene;                // --scene NAME (else build index 0)
  float fixed_dt = 0.0f;            // --fixed-dt S: every frame this long, clocks deterministic
  int frames = -1;                  // --frames N: stop after N frames (-1: until quit)
  std::string replay;               // --replay FILE: input script
  std::string record;               // --record FILE: write the input as a script
  std::string screenshot;           // --screenshot PATH: PNG of the last frame
  std::string dump_scene;           // --dump-scene PATH: JSON of the final state
  bool help = false;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line parsed
};

// Values are checked here (a frame length that is not a finite number is refused); a message
// shows what was given with its unprintable bytes escaped.
ParsedOptions ParseAppOptions(const std::vector<std::string>& args);
// The --help text: options, the registered scenes (only the app knows them), the input script,
// the mouse gestures, the environment variables read and the exit codes.
std::string AppUsage(const std::vector<std::string>& scene_names);

}  // namespace gz
