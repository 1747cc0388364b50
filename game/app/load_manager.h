#pragma once
// LoadManager: the loading cover of the character selection and the workshop scenes. At every
// scene start the cover, opaque, fades out over about a second (the app's first scene, which
// nothing came before, starts clear); a load fades it back in while the
// next scene loads in the background, its progress bar following the load and the log showing
// "Loading progress: <percent>%" every frame until the switch.
//
// The fades add or take the frame's time from F_AlphaScreen and do not clamp, so the cover may end
// a little below 0 or above 1. The cover stops touches while it fades in (nothing under it may
// start a second load) and lets them through once it starts fading out.
//
//   loader.StartCoroutine(loader.LoadLevelAsynchronously("CharacterSelection"));

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace gz {
class CanvasGroup;
class Slider;
class Text;
class Transform;
}  // namespace gz

namespace grimzel {

class LoadManager : public gz::Behaviour {
  GZ_COMPONENT(LoadManager)
  LoadManager() = default;
  LoadManager(const LoadManager&) = default;

  // ---- Fields -----------------------------------------------------------------------------------
  gz::Ref<gz::CanvasGroup> Cg_LoadingCanvasGroup;  // the cover: found on this object at Awake
  float F_AlphaScreen = 1.0f;                      // the cover's opacity as last set
  gz::Ref<gz::Transform> T_ThisTransform;          // this object's transform
  gz::Ref<gz::Slider> Sl_LoadingBar;               // the first slider on this object or below it
  gz::Ref<LoadManager> Sc_LoadManager;             // scene value; nothing uses it
  gz::Ref<gz::Text> LoadingText;                   // the cover's label (scene value)
  GZ_FIELDS(Cg_LoadingCanvasGroup, F_AlphaScreen, T_ThisTransform, Sl_LoadingBar, Sc_LoadManager,
            LoadingText)

  // ---- Loading ----------------------------------------------------------------------------------
  // Waits a frame, fades the cover in and loads the named scene in the background; the switch
  // comes when the scene is ready, whether or not the fade has ended.
  gz::Routine LoadLevelAsynchronously(std::string SceneName);

  // ---- One frame of a fade ----------------------------------------------------------------------
  void AlphaUpUpdate();
  void AlphaDownUpdate();

  void Awake() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void ShowAlpha(bool blocking);
};

}  // namespace grimzel
