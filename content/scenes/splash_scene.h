#pragma once
// The splash (build index 0): the animated logo on black, then the loading scene. When the
// video cannot be played the still logo shows instead and the game moves on at once.
//
//   scene root  | what
//   ------------+--------------------------------------------------------------------------
//   Main Camera | clears to black; AnimatedLogoManager
//   Canvas      | LogoVideo (VideoPlayer on a raw image), Logo (the still logo, hidden)

#include "engine/services/video_clip.h"

namespace gz {
class Scene;
}

namespace grimzel {

inline constexpr const char* kSplashSceneName = "splash";

void BuildSplashScene(gz::Scene& scene);
// The same scene playing another clip (tests: a clip that cannot be prepared).
void BuildSplashSceneWith(gz::Scene& scene, const gz::VideoClipDef& clip);

}  // namespace grimzel
