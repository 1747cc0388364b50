/*
 * Polls the video each frame and lets the still logo and the scene change happen once each.
 */
#include "game/flow/animated_logo_manager.h"

#include "engine/core/ref_remap.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/video_player.h"

namespace grimzel {

void AnimatedLogoManager::Update() {
  VideoPlayer& video = *Vp_LogoAnimated;
  if (!video.isPrepared() && !video.isPlaying() && !activate) {
    logo->SetActive(true);
    activate = true;
  }
  // A video that failed gets here in the same frame, with the still logo already up.
  if (!video.isPlaying() && !leaving_) {
    leaving_ = true;
    world().LoadScene(1);
  }
}

void AnimatedLogoManager::RemapRefs(const gz::RefRemap& remap) {
  remap(Vp_LogoAnimated);
  remap(logo);
}

}  // namespace grimzel
