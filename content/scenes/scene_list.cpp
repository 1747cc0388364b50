#include "content/scenes/scene_list.h"

#include "content/characters/character_list.h"
#include "content/models/bubble_model.h"
#include "content/scenes/character_selection_scene.h"
#include "content/scenes/debug_scene.h"
#include "content/scenes/demo_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/splash_scene.h"
#include "content/scenes/workshop_scene.h"
#include "engine/core/scene.h"

namespace grimzel {

void RegisterScenes(gz::SceneRegistry& registry) {
  // Build order: the game starts at index 0, and the splash leaves for index 1.
  registry.Register(kSplashSceneName, BuildSplashScene);
  registry.Register(kLoadingSceneName, BuildLoadingScene);
  registry.Register(kCharacterSelectionSceneName, BuildCharacterSelectionScene);
  for (const CharacterDef* c : AllCharacters())
    registry.Register(c->name, [c](gz::Scene& scene) { BuildWorkshopScene(scene, *c); });
  // The demo stays registered for render checks.
  registry.Register("Demo", BuildDemoScene);
  RegisterDebugScene(registry);
}

}  // namespace grimzel

namespace grimzel {

SceneGrowthLimits GrowthLimitsOf(std::string_view scene) {
  // No scene makes anything per gesture that outlives it. A workshop's foam runs many tweens at
  // once (every bubble grows, each pop moves and fades), bounded by its fixed pool.
  SceneGrowthLimits limits;
  for (const CharacterDef* c : AllCharacters())
    if (scene == c->name) limits.tweens += models::kFoamTweens;
  return limits;
}

}  // namespace grimzel
