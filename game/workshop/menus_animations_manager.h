#pragma once
// MenusAnimationsManager: the workshop scene's navigator, on the main camera's object beside the
// manager. It knows which workshop is open (0 makeup, 1 grimace, 2 hair, 3 pose, in swipe
// order), slides the 3D backdrop between them on a swipe or an arrow, fires one open and one
// close event per workshop, lights the screen markers and counts changes for the rate prompt.
// The listeners it puts on its ten events spring each workshop's tools in and out
// (menus_animations_workshops.cpp); the two pull handles live in menus_animations_pulls.cpp.
//
// Start (once; the manager's wiring has run before it):
//   rate prompt back reference, "storeBg" animator, RT_UI; Sc_GameManager from this object;
//   B_CanSwipe; the thirteen tools' rest positions; the event listeners; the permission button;
//   OpenMakeup (previous arrow hidden); CloseHair, CloseGrimace, ClosePose; the backdrop at its
//   destination; the lamp off; initialisation cleared.
// A navigator whose scene manager is not set (a bare test scene) logs it once and stays inert.
//
// Per frame: the permission button; wash spheres whose second is up go back to their pool;
// then, while B_CanSwipe: the swipe, the pulls' press and release checks, then the shower's.
//
// Swipe, by the primary pointer (B_StopSwipe clear):
//   frame | pointer   | what happens
//   ------+-----------+------------------------------------------------------------------------
//     1   | pressed   | no ray hit on PaintLayer and no mouth gesture: OriginPos = pointer
//    2..  | held      | the backdrop follows when the next workshop lies that way (or back)
//     n   | released  | longer than ScreenPercentageNeeded x width and mostly horizontal:
//         |           | one workshop along; else the backdrop tweens back. OriginPos zero.
// With B_StopSwipe set (a handle drag, a pull, a bubble owns the finger) a pulled backdrop
// returns, nothing is tracked, and the release clears the flag.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/layer_mask.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/media/object_pool.h"
#include "engine/ui/ui_event.h"

namespace gz {
class Animator;
class Button;
class GameObject;
class Material;
class ParticleSystem;
class RectTransform;
class Transform;
class UiImage;
}  // namespace gz

namespace grimzel {

class GameManagerScript;

class MenusAnimationsManager : public gz::Behaviour {
  GZ_COMPONENT(MenusAnimationsManager)
  MenusAnimationsManager() = default;
  MenusAnimationsManager(const MenusAnimationsManager&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<GameManagerScript> Sc_GameManager;  // scene value; at start the manager beside us
  gz::Ref<gz::RectTransform> RT_UI;           // the UI canvas's root, from the manager's UI
  gz::Ref<gz::RectTransform> RT_Makeup_Lamp, RT_Makeup_EraseAll, RT_Makeup_Erase, RT_Makeup_Brush,
      RT_Makeup_Table;
  gz::Ref<gz::RectTransform> RT_Grimace_EraseAll, RT_Grimace_Random, RT_Grimace_Help,
      RT_Grimace_Faces;
  gz::Ref<gz::RectTransform> RT_Hair_Paint, RT_Hair_Shower;
  gz::Ref<gz::RectTransform> RT_Pose_Background, RT_Pose_Table;
  gz::Ref<gz::RectTransform> autorizationVerificationPanel;
  std::vector<float> List_F_Destinations;  // the backdrop's world x per workshop
  gz::Ref<gz::Button> CloseLampButton, Bu_CloseSelfieButton, Bu_CloseHelpButton;
  gz::Ref<gz::Button> hideButtonPictureCamera;  // shown while both permissions are missing
  gz::Ref<gz::Transform> PullReference, PullReferenceBackground;  // the pulls' grab points
  float AnimationTime = 0.5f;      // backdrop slide and every tool tween, seconds
  float AnimationDistance = 600;   // how far a closing tool moves, canvas units
  float PullMaxHeight = 0.8f, PullMinHeight = 0.3f;  // fractions of the screen height
  float PullMaxHeightBackground = 0.8f, PullMinHeightBackground = 0.3f;
  std::shared_ptr<gz::Material> LightMaterial;  // the makeup lamp's light
  float AlphaLight = 0.0f;
  gz::Ref<gz::Animator> Animator_Store;  // "storeBg", the roller blind
  gz::Ref<gz::ParticleSystem> StarCleaning;
  std::vector<gz::Ref<gz::ParticleSystem>> List_Ps_ShowerFxs;
  std::vector<int> List_I_MaxParticleNumber;
  gz::Ref<gz::Transform> T_ShowerReference;
  gz::Ref<gz::GameObject> Template_WashSphere;
  gz::Ref<gz::Transform> T_ActualWashSphere, T_WashSphereContainer;
  float F_ShowerForce = 0.0f, F_ShowerBlend = 0.0f, ShowerMaxHeight = 0.8f, ShowerMinHeight = 0.3f;
  gz::Ref<gz::Animator> Animator_Makeup_Lamp, Animator_Makeup_EraseAll, Animator_Makeup_Erase,
      Animator_Makeup_Brush;
  gz::Ref<gz::Animator> Animator_Grimace_EraseAll, Animator_Grimace_Random, Animator_Grimace_Help;
  gz::Ref<gz::Animator> RandomGrimaceAnimator;  // the face pull's swing: "Blend", "React"
  gz::Ref<gz::Animator> Animator_Hair_Shower;
  gz::Ref<gz::Animator> Animator_Pose_Ratio1, Animator_Pose_Ratio2, Animator_Pose_Ratio3,
      Animator_Pose_Background;
  // Screen point where the tracked swipe began; zero while no swipe is tracked. Non-zero means
  // the swipe owns the finger, so a handle drag keeps out.
  gz::Vec3 OriginPos;
  gz::Vec3 LastPos;      // where the last swipe ended
  gz::Vec3 TouchVector;  // LastPos - OriginPos of the last swipe; zero between swipes
  float ScreenPercentageNeeded = 0.2f;  // swipe threshold and follow factor, of the width
  // The open workshop: 0 makeup, 1 grimace, 2 hair, 3 pose.
  int ActualWorkshop = 0;
  bool B_CanSwipe = false;  // navigation and presses are read (clear while sliding)
  // Another gesture (a handle drag, a bubble, a pull, the shower) owns the finger until it lifts.
  bool B_StopSwipe = false;
  gz::Ref<gz::Transform> T_Background3D;
  float F_StopBlend = 0.0f;  // the character's "Move" while makeup opens and closes
  bool B_SelfieOn = false;
  std::vector<gz::Ref<gz::UiImage>> List_Im_ScreenMarkers;  // one per workshop, in order
  gz::Color C_DesactivatedSMColor = gz::Color(1, 1, 1, 0.5f);
  gz::Color C_ActivatedSMColor = gz::Color::White();
  gz::Ref<gz::GameObject> G_SMParent;
  gz::Ref<gz::Button> PreviousWorkShopButton, NextWorkShopButton;
  gz::UiEvent<> OpenMakeup{"MenusAnimationsManager.OpenMakeup"};
  gz::UiEvent<> OpenGrimace{"MenusAnimationsManager.OpenGrimace"};
  gz::UiEvent<> OpenHair{"MenusAnimationsManager.OpenHair"};
  gz::UiEvent<> OpenPose{"MenusAnimationsManager.OpenPose"};
  gz::UiEvent<> OpenSelfie{"MenusAnimationsManager.OpenSelfie"};
  gz::UiEvent<> CloseMakeup{"MenusAnimationsManager.CloseMakeup"};
  gz::UiEvent<> CloseGrimace{"MenusAnimationsManager.CloseGrimace"};
  gz::UiEvent<> CloseHair{"MenusAnimationsManager.CloseHair"};
  gz::UiEvent<> ClosePose{"MenusAnimationsManager.ClosePose"};
  gz::UiEvent<> CloseSelfie{"MenusAnimationsManager.CloseSelfie"};
  GZ_FIELDS(Sc_GameManager, RT_UI, RT_Makeup_Lamp, RT_Makeup_EraseAll, RT_Makeup_Erase,
            RT_Makeup_Brush, RT_Makeup_Table, RT_Grimace_EraseAll, RT_Grimace_Random,
            RT_Grimace_Help, RT_Grimace_Faces, RT_Hair_Paint, RT_Hair_Shower, RT_Pose_Background,
            RT_Pose_Table, autorizationVerificationPanel, List_F_Destinations, CloseLampButton,
            Bu_CloseSelfieButton, Bu_CloseHelpButton, hideButtonPictureCamera, PullReference,
            PullReferenceBackground, AnimationTime, AnimationDistance, PullMaxHeight, PullMinHeight,
            PullMaxHeightBackground, PullMinHeightBackground, AlphaLight, Animator_Store,
            StarCleaning, List_Ps_ShowerFxs, List_I_MaxParticleNumber, T_ShowerReference,
            Template_WashSphere, T_ActualWashSphere, T_WashSphereContainer, F_ShowerForce,
            F_ShowerBlend, ShowerMaxHeight, ShowerMinHeight, Animator_Makeup_Lamp,
            Animator_Makeup_EraseAll, Animator_Makeup_Erase, Animator_Makeup_Brush,
            Animator_Grimace_EraseAll, Animator_Grimace_Random, Animator_Grimace_Help,
            RandomGrimaceAnimator, Animator_Hair_Shower, Animator_Pose_Ratio1, Animator_Pose_Ratio2,
            Animator_Pose_Ratio3, Animator_Pose_Background, OriginPos, LastPos, TouchVector,
            ScreenPercentageNeeded, ActualWorkshop, B_CanSwipe, B_StopSwipe, T_Background3D,
            F_StopBlend, B_SelfieOn, List_Im_ScreenMarkers, C_DesactivatedSMColor,
            C_ActivatedSMColor, G_SMParent, PreviousWorkShopButton, NextWorkShopButton)

  // ---- Navigation ---------------------------------------------------------------------------
  void SwipeDetection();
  void CheckChangeWorkshop();
  void GoToWorkShop(int ID);
  void NextWorkshop();
  void PreviousWorkshop();
  void OpenWorkShop();
  void CloseWorkShop();
  void CloseAllWorkShop();
  void CheckForVote();
  void OnAppRated(int state);  // 3 rated, 4 remind, 5 declined
  void ShowValidationPanelForAutorisation();

  // ---- Workshop open and close --------------------------------------------------------------
  void OMakeup();
  void CMakeup();
  void OGrimace();
  void CMGrimace();
  void OHair();
  void CHair();
  void OPose();
  void CPose();
  void OSelfie();
  void CSelfie();
  void OpenScreenshot();
  void CloseScreenshot();
  void ResetAnimation();
  void NextPose();
  void StopBlendUpdate();
  void ResetAnimator(gz::Animator& AnimatorToReset);

  // ---- The makeup lamp (menus_animations_lamp.cpp) -----------------------------------------
  void LightUp();         // the lamp button: a flash to 0.5, then a glow of 0.2
  void LightNormalize();  // the end of the flash
  void LightDown();       // the close-lamp button: fades out
  void AlphaUpdate();     // writes AlphaLight into the light's "_TintColor"

  // ---- Pulls --------------------------------------------------------------------------------
  void PullInitialized();
  void PullInitializedBackground();
  bool pullStarted() const { return PullStarted; }
  bool pullStartedBackground() const { return PullStartedBackground; }

  // ---- Shower (menus_animations_shower.cpp) -------------------------------------------------
  void ShowerInitialized();
  gz::Routine ShowerFollowFinger();
  // The sphere goes back to its pool 1 s after it was emitted.
  void DestroyShowerSphere(gz::GameObject& SS);
  void BlendUpdate();
  void ShowerEnd();
  void WaitForFxToStop();
  void CheckCleaningReaction();
  bool showerStarted() const { return B_ShowerStarted; }
  // The shower is held, or its water is still thinning or settling: the eyes are its to open.
  bool ShowerHoldsEyes() const;

  // ---- Life cycle ---------------------------------------------------------------------------
  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

  // The layers a press must miss to start a swipe: the paint layer alone.
  static constexpr uint32_t kPaintLayer = gz::LayerBit(10);

 private:
  struct Tool {
    gz::Ref<gz::RectTransform> MenusAnimationsManager::*rect;
    gz::Vec2 closing_offset;  // in units of AnimationDistance
  };
  // The thirteen tools of the four workshops, and where each rests.
  static const std::array<Tool, 13> kTools;
  std::array<gz::Vec2, 13> rest_{};

  void AddWorkshopListeners();
  void SpringTool(int tool, bool open, const char* id);
  void TweenBackdropTo(float x);
  void SetBackdropX(float x);
  float BackdropX() const;
  bool PermissionsMissing() const;

  // Pulls (menus_animations_pulls.cpp).
  void PullChecks();
  gz::Routine PullFollowFinger();
  gz::Routine PullBackgroundFollowFinger();
  gz::Routine CloseEyeReset();
  // Moves a handle so its grab point follows the pointer between two heights; returns -1 held
  // at the lower limit, +1 at the upper limit, 0 between.
  int FollowFinger(gz::RectTransform& handle, gz::Transform& grab, float lo, float hi,
                   gz::Animator& swing);
  bool NearOnScreen(const gz::Transform& grab) const;
  // A released handle: its animator reacts and it springs back, |anchored y| / speed seconds.
  void SpringHome(gz::RectTransform& handle, gz::Animator& swing, gz::Vec2 rest, float speed,
                  const char* id);

  gz::Vec2 OriginCoordRand, OriginCoordBG;
  bool PullStarted = false, PullStartedBackground = false;
  bool B_ShowerStarted = false;
  float F_FxTimer = 0.0f;
  // Shower (menus_animations_shower.cpp): wash spheres come from a fixed pool, made at the first
  // press, and each goes back when its second is up (a ring in emission order).
  void ShowerChecks();
  void ReleaseShower();
  void EmitWashSphere();
  void ReleaseExpiredSpheres();
  static constexpr int kWashSpheres = 32;
  gz::ObjectPool washSpheres_;
  struct LiveSphere {
    gz::Ref<gz::GameObject> sphere;
    double until = 0.0;
  };
  std::array<LiveSphere, kWashSpheres> liveSpheres_{};
  int liveFirst_ = 0, liveCount_ = 0;
  bool initialisation = true;
  bool started_ = false;  // the start ran to its end; until then the update stays out
};

}  // namespace grimzel
