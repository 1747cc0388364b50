#pragma once
// Bramko's workshop scene.

namespace gz {
class Scene;
}

namespace grimzel {

inline constexpr const char* kBramkoSceneName = "bramko";

void BuildBramkoScene(gz::Scene& scene);

}  // namespace grimzel
