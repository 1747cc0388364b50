// The game binary. Without options it opens a window; --offscreen draws into an offscreen buffer.
// See `grimzel --help` for the options that make it testable as a whole program.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/grimzel/platform_choice.h"
#include "content/scenes/scene_list.h"
#include "content/sounds/sound_list.h"
#include "engine/app/app_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_audio_output.h"
#include "engine/core/world.h"
#include "game/app/persistent_objects.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  gz::ParsedOptions parsed = gz::ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "grimzel: %s\n%s", parsed.error.c_str(), gz::AppUsage());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(gz::AppUsage(), stdout);
    return 0;
  }
  std::unique_ptr<gz::Platform> platform = grimzel::ChoosePlatform(parsed.options);
  if (!platform) return 2;

  gz::AppSetup setup;
  const bool offscreen = parsed.options.offscreen;
  setup.before_first_scene = [offscreen](gz::World& world) {
    // Offscreen runs (tests, tools) stay silent; a window plays through the sound card, and
    // falls back to silence with a log line when there is none.
    if (!offscreen)
      world.GetSystem<gz::AudioSystem>().Engine().SetOutput(std::make_unique<gz::SdlAudioOutput>());
    grimzel::RegisterScenes(world.sceneRegistry());
    grimzel::RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
    // The settings, the input blocker and the sound facade live before any scene wakes.
    grimzel::CreatePersistentObjects(world);
  };
  return gz::RunApp(parsed.options, *platform, setup);
}
