#include "content/scenes/scene_list.h"

#include "content/scenes/debug_scene.h"
#include "content/scenes/bramko_scene.h"
#include "content/scenes/demo_scene.h"
#include "engine/core/scene.h"

namespace grimzel {

void RegisterScenes(gz::SceneRegistry& registry) {
  // FIXME: the splash, loading, character selection and workshop scenes replace the demo as
  // they are built; the demo stays registered for render checks.
  registry.Register(kBramkoSceneName, BuildBramkoScene);
  registry.Register("Demo", BuildDemoScene);
  RegisterDebugScene(registry);
}

}  // namespace grimzel

namespace grimzel {

SceneGrowthLimits GrowthLimitsOf(std::string_view) {
  // Every scene so far makes nothing per gesture that outlives it: the defaults hold for all.
  return {};
}

}  // namespace grimzel
