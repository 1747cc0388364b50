#pragma once
// Every scene of the game, registered by name and build index.

#include <string_view>

namespace gz {
class SceneRegistry;
}

namespace grimzel {

void RegisterScenes(gz::SceneRegistry& registry);

// How far a scene's live objects, tweens, routines and playing voices may grow over any amount
// of play beyond what it holds once it has settled. More is a leak: the monkey test fails it.
struct SceneGrowthLimits {
  int objects = 40;
  int tweens = 60;
  int routines = 40;
  int voices = 12;
};
SceneGrowthLimits GrowthLimitsOf(std::string_view scene);

}  // namespace grimzel
