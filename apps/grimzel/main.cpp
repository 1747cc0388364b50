// The game binary. Without options it opens a window; --offscreen draws into an offscreen buffer.
// See `grimzel --help` for the options that make it testable as a whole program.

#include <algorithm>
#include <csignal>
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
#include "engine/core/printable_text.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/app/persistent_objects.h"

namespace {

// The scenes in build order, for --help and to check --scene before a window opens.
std::vector<std::string> SceneNames() {
  gz::SceneRegistry registry;
  grimzel::RegisterScenes(registry);
  std::vector<std::string> names;
  for (int i = 0; i < registry.Count(); ++i)
    if (const std::string* name = registry.NameOf(i)) names.push_back(*name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  // A display whose server went away, or a stdout pipe whose reader left, must end the run the
  // way a closed window does (the window watch and the writers see the failed write); the
  // default SIGPIPE would kill the game before it saved anything.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  gz::ParsedOptions parsed = gz::ParseAppOptions(args);
  const std::vector<std::string> scenes = SceneNames();
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "grimzel: %s (see grimzel --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(gz::AppUsage(scenes).c_str(), stdout);
    return 0;
  }
  if (const std::string& scene = parsed.options.scene;
      !scene.empty() && std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
    std::string known;
    for (const std::string& name : scenes)
      known += (known.empty() ? "" : ", ") + gz::PrintableText(name);
    std::fprintf(stderr, "grimzel: no scene named '%s'; the scenes are: %s\n",
                 gz::PrintableText(scene).c_str(), known.c_str());
    return 2;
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
