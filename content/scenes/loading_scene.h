#pragma once
// The loading scene (build index 1): a calm coloured screen with the blinking "Loading..." text
// while the game waits a moment, then loads the character selection in the background.
//
//   scene root  | what
//   ------------+--------------------------------------------------------------------------
//   Main Camera | LoadingScreenManager (SceneIndex: the character selection's build index),
//               | LibraryWarmup (the editor's sticker pictures, one folder a frame)
//   Canvas      | LoadingText

namespace gz {
class Scene;
}

namespace grimzel {

inline constexpr const char* kLoadingSceneName = "loading";
// Long enough to read as a pause, short enough that a child does not wait.
inline constexpr float kLoadingWaitSeconds = 1.0f;

void BuildLoadingScene(gz::Scene& scene);

}  // namespace grimzel
