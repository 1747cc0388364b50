#include "game/app/load_manager.h"

#include <charconv>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace grimzel {

gz::Routine LoadManager::LoadLevelAsynchronously(std::string SceneName) {
  co_await gz::NextFrame{};
  std::shared_ptr<gz::AsyncOperation> load = world().LoadSceneAsync(SceneName);
  // An unknown scene never progresses; the engine has said so in the log.
  if (!world().sceneRegistry().Has(SceneName)) co_return;
  while (!load->isDone) {
    // Preparing a scene ends at 0.9; the switch itself is the last tenth.
    const float p = gz::Clamp01(load->progress / 0.9f);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, p * 100.0f).ptr;
    gz::Log::Info("Loading progress: " + std::string(text, end) + "%");
    co_await gz::NextFrame{};
  }
}

}  // namespace grimzel
