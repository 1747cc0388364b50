#pragma once
// The debug scene "Debug": a head under the main camera with its backdrop, a UI camera with a
// canvas that names the current camera setup, and the app's debug text. Every tap steps to the
// next setup (DebugSceneManager).

namespace gz {
class Scene;
class SceneRegistry;
}  // namespace gz

namespace grimzel {

inline constexpr const char* kDebugSceneName = "Debug";

void BuildDebugScene(gz::Scene& scene);
// Registers BuildDebugScene as "Debug".
void RegisterDebugScene(gz::SceneRegistry& registry);

}  // namespace grimzel
