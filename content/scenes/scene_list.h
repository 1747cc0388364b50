#pragma once
// Every scene of the game, registered by name and build index.

namespace gz {
class SceneRegistry;
}

namespace grimzel {

void RegisterScenes(gz::SceneRegistry& registry);

}  // namespace grimzel
