/*
 * Starts the wait and the blink together on waking; the load is asked for when the coroutine
 * resumes.
 */
#include "game/flow/loading_screen_manager.h"

#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace grimzel {

void LoadingScreenManager::Awake() {
  // The index is passed by value: changing SceneIndex during the wait does not redirect the load.
  StartCoroutine(LoadingScene(SceneIndex), "LoadingScene");
  gz::TweenAlpha(*LoadingText, 0.0f,
                 {.duration = 1.0f, .loops = -1, .loop_mode = gz::LoopMode::PingPong});
}

gz::Routine LoadingScreenManager::LoadingScene(int32_t index) {
  co_await gz::WaitForSeconds{WaitTime};
  world().LoadSceneAsync(index);
}

void LoadingScreenManager::RemapRefs(const gz::RefRemap& remap) { remap(LoadingText); }

}  // namespace grimzel
