#include "engine/app/app_runner.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/app/stop_signal.h"
#include "engine/core/input_script.h"
#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/world.h"
#include "engine/image/png.h"
#include "engine/inspect/scene_dump.h"
#include "engine/services/files.h"
#include "engine/services/preference_store_system.h"

namespace gz {

namespace {

// Plays a script when one is given, otherwise the platform; records what it delivers.
class AppInput : public InputSource {
 public:
  AppInput(Platform& platform, ScriptedInput* script) : platform_(platform), script_(script) {}
  void Poll(int64_t frame, std::vector<InputEvent>& out) override {
    const size_t first = out.size();
    // The platform is always polled: it reports window events (quit, pause) even in a replay.
    live_.clear();
    platform_.Poll(frame, live_);
    if (script_)
      script_->Poll(frame, out);
    else
      out.insert(out.end(), live_.begin(), live_.end());
    if (recording_)
      for (size_t i = first; i < out.size(); ++i) lines_ += FormatScriptLine(frame, out[i]) + "\n";
  }
  void StartRecording() { recording_ = true; }
  const std::string& recorded() const { return lines_; }

 private:
  Platform& platform_;
  ScriptedInput* script_;
  std::vector<InputEvent> live_;  // reused: no allocation per frame
  bool recording_ = false;
  std::string lines_;
};

constexpr float kMaxFrameSeconds = 0.1f;
// How long a paused app sleeps between looks at the stop signal when no event wakes it.
constexpr float kPausedWaitSeconds = 0.25f;

int Fail(const std::string& message) {
  std::fprintf(stderr, "grimzel: %s\n", message.c_str());
  return 2;
}

}  // namespace

int RunApp(const AppOptions& options, Platform& platform, const AppSetup& setup) {
  std::unique_ptr<ScriptedInput> script;
  if (!options.replay.empty()) {
    ParsedScript parsed = LoadInputScript(options.replay);
    if (!parsed.ok()) return Fail(parsed.error);
    script = std::make_unique<ScriptedInput>(std::move(parsed.events), options.replay);
  }

  // Ctrl+C or a `kill` ends the run as a closed window does. Caught before the platform opens, so
  // a backend that would install its own handlers finds these and leaves them.
  StopSignalWatch stop_signal;

  World world(WorldConfig{.deterministic_clock = options.fixed_dt > 0.0f});
  world.input().SetScreenSize(options.width, options.height);
  // Saves the preference store at the end of every frame that changed it, and at pause and quit.
  world.GetSystem<PreferenceStoreSystem>();
  if (!platform.Open(world, options.width, options.height))
    return Fail(std::string("the ") + platform.Name() + " platform could not open");

  AppInput input(platform, script.get());
  if (!options.record.empty()) input.StartRecording();
  world.SetInputSource(&input);
  if (script) {
    script->SetPathResolver([&world](const std::string& path) { return ScreenPointOf(world, path); });
  }

  if (setup.before_first_scene) setup.before_first_scene(world);
  const std::string first =
      !options.scene.empty() ? options.scene
      : world.sceneRegistry().NameOf(0) ? *world.sceneRegistry().NameOf(0) : std::string();
  if (first.empty() || !world.OpenScene(first)) {
    platform.Close();
    return Fail(first.empty() ? "no scene is registered"
                              : "no scene named '" + PrintableText(first) + "' (see --scene)");
  }
  Log::Info("Opened scene '" + first + "' on the " + platform.Name() + " platform");

  int frame = 0;
  while (options.frames < 0 || frame < options.frames) {
    if (platform.Paused()) {
      // Nobody sees these frames: sleep on the backend's events instead of drawing them. The
      // frame clock restarts at every wake, so the first frame back counts none of the paused
      // time and the clocks go on from where they stopped, as on a phone after a pause.
      platform.WaitForEvents(kPausedWaitSeconds);
      platform.FrameSeconds();
    } else {
      // A stall (a first frame that compiles every shader, a machine that slept) counts as a
      // tenth of a second rather than one jump that runs dozens of physics steps and ends tweens
      // at once.
      const float dt = options.fixed_dt > 0.0f ? options.fixed_dt
                                               : std::min(platform.FrameSeconds(), kMaxFrameSeconds);
      world.Step(dt);
      platform.Present(world);
      ++frame;
    }
    if (const int signal = stop_signal.Received()) {
      Log::Info(std::string(StopSignalWatch::Name(signal)) + " after frame " + std::to_string(frame) +
                ": ending the run as on a window close (a second one kills at once)");
      break;
    }
    if (platform.QuitRequested() || world.quitRequested()) break;
  }
  world.NotifyQuit();
  if (setup.on_quit) setup.on_quit(world);

  int status = 0;
  if (script)
    for (const std::string& e : script->errors()) {
      std::fprintf(stderr, "grimzel: %s\n", e.c_str());
      status = 3;
    }
  if (!options.record.empty()) {
    // Through the one file writer, whose result covers the last flush and close: a recording
    // that a full disk swallowed must not end the run with status 0.
    std::string why;
    if (!Files::WriteAtomic(options.record,
                            "# recorded by grimzel: <frame> <verb> <arguments>\n" + input.recorded(),
                            &why))
      status = Fail("could not write the recording '" + PrintableText(options.record) + "': " +
                    PrintableText(why));
  }
  if (!options.screenshot.empty()) {
    std::optional<Image> shot = platform.ReadFrame();
    if (!shot)
      status = Fail(std::string("the ") + platform.Name() +
                    " platform draws nothing, so there is no screenshot; use --offscreen");
    else if (std::string why; !WritePngAtomic(options.screenshot, *shot, {}, &why))
      status = Fail("could not write the screenshot '" + PrintableText(options.screenshot) + "': " +
                    PrintableText(why));
  }
  if (!options.dump_scene.empty()) {
    std::string why;
    if (!WriteSceneDump(world, options.dump_scene, &why))
      status = Fail("could not write the scene dump '" + PrintableText(options.dump_scene) + "': " +
                    PrintableText(why));
  }
  platform.Close();
  return status;
}

}  // namespace gz
