#pragma once
// AnimatedLogoManager: the splash. It leaves for the scene with build index 1 as soon as the logo
// video is not playing: at its end, or at once when the video cannot be prepared, in which case
// the still logo is shown instead.
//
//   frame | video                     | what happens
//   ------+---------------------------+------------------------------------------------------
//   any   | playing                   | nothing: the logo plays
//   first | neither prepared nor play | `logo` shown, `activate` set; scene 1 is loaded
//   last  | stopped at its end        | scene 1 is loaded (the switch comes at the frame's end)

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class GameObject;
}

namespace grimzel {

class VideoPlayer;

class AnimatedLogoManager : public gz::Behaviour {
  GZ_COMPONENT(AnimatedLogoManager)
  AnimatedLogoManager() = default;
  AnimatedLogoManager(const AnimatedLogoManager&) = default;

  gz::Ref<VideoPlayer> Vp_LogoAnimated;  // the logo video (scene value)
  gz::Ref<gz::GameObject> logo;          // the still logo (scene value)
  bool activate = false;                 // the still logo has been shown
  GZ_FIELDS(Vp_LogoAnimated, logo, activate)

  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  bool leaving_ = false;  // scene 1 asked for: once is enough (and one log line if it is missing)
};

}  // namespace grimzel
