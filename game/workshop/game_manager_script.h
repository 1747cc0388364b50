#pragma once
// GameManagerScript: the central manager of a workshop scene, on the main camera's object beside
// the navigator, the drag system and the painter. Every other component reaches the scene
// through it, or by asking the main camera's object for it every frame (the face rig).
//
// Start-up wiring, in Start: it must be complete before any other component starts, because the
// navigator's start raises workshop events whose handlers use the controller references. Every
// Start runs by execution order in the first frame, so kExecutionOrder = -100 puts the wiring
// first, while Awake stays free for the components to set themselves up; by then every object
// of the scene is built and active under its final name.
//
//   1. Sc_AnimationManager and Sc_DragSystem from this object's components;
//   2. Sc_EyeController: the EyeControllerScript on "EyeTarget";
//   3. the fourteen face controllers by their object names (kFaceControllers);
//   4. the drag system's mouth handles and groups by their object names;
//   5. the smile, grin and zigzag groups deactivated (the mouth group keeps its state).
//
// A name that is not found leaves its reference empty; whatever later dereferences it stops
// there and the engine logs it.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vec.h"

namespace gz {
class Animator;
class Text;
class UiImage;
}  // namespace gz

namespace grimzel {

// Built by the workshop's other parts; the manager only holds references to them.
class BackgroundCamera;
class BackgroundScript;
class CameraSystem;
class CheckSystem;
class ChooseBrush;
class DragSystem;
class EyeControllerScript;
class HairSystemScript;
class LoadManager;
class MenusAnimationsManager;
class MousePainter;
class NewGrimaceSystem;
class RateUs;
class ScreenshotEditScript;

class GameManagerScript : public gz::Behaviour {
  GZ_COMPONENT(GameManagerScript)
  static constexpr int kExecutionOrder = -100;

  GameManagerScript() = default;
  GameManagerScript(const GameManagerScript&) = default;

  // ---- The face controller set ------------------------------------------------------------
  // The fourteen controllers whose local positions make up a face, in the order of the set.
  struct FaceController {
    gz::Ref<gz::GameObject> GameManagerScript::*field;
    const char* object_name;  // found at start-up by this exact name
    const char* key_stem;     // stored-pose key stem
  };
  static const std::array<FaceController, 14> kFaceControllers;

  // ---- Fields, in declared order ----------------------------------------------------------
  int CharacterID = 0;
  gz::Ref<gz::Animator> Bramko_anim;
  // Wired at start: the painter on this object, the brush manager from the scene when unset.
  gz::Ref<MousePainter> PainterManager;
  gz::Ref<CameraSystem> CameraSystemManager;
  gz::Ref<ChooseBrush> BrushManager;
  gz::Ref<MenusAnimationsManager> Sc_AnimationManager;  // wired: this object's navigator
  gz::Ref<DragSystem> Sc_DragSystem;                    // wired: this object's drag system
  gz::Ref<EyeControllerScript> Sc_EyeController;        // wired: on "EyeTarget"
  gz::Ref<HairSystemScript> Sc_HairSystem;
  gz::Ref<BackgroundScript> Sc_BackgroundScript;
  gz::Ref<BackgroundCamera> Sc_BackgroundCamera;
  gz::Ref<ScreenshotEditScript> Sc_StickerScript;
  gz::Ref<CheckSystem> Sc_CheckSystem;
  gz::Ref<LoadManager> Sc_LoadManager;
  gz::Ref<NewGrimaceSystem> Sc_MouthSystem;       // scene value; the drag system reads it
  gz::Ref<NewGrimaceSystem> Sc_NewGrimaceSystem;  // the mouth shaping registers itself here
  gz::Ref<RateUs> Sc_RateUs;
  gz::Ref<gz::GameObject> UI;
  gz::Ref<gz::Camera> UICamera;
  gz::Ref<gz::GameObject> PoseBtn;
  gz::Ref<gz::GameObject> MainMenuPanel;
  gz::Ref<gz::GameObject> NewPosePanel;
  gz::Ref<gz::GameObject> HairPanel;
  gz::Ref<gz::GameObject> BackgroundPanel;
  gz::Ref<gz::GameObject> SavePanel;
  gz::Ref<gz::GameObject> EditScreenshotPanel;
  gz::Ref<gz::GameObject> RotationCursor;
  gz::Ref<gz::GameObject> ShareBtn;
  gz::Ref<gz::GameObject> CancelBtn;
  gz::Ref<gz::GameObject> TextOnScreenshot;
  gz::Ref<gz::GameObject> EditTextBtn;
  gz::Ref<gz::GameObject> DeleteZone;
  gz::Ref<gz::GameObject> G_ShareDisapearParent;
  gz::Ref<gz::GameObject> ChangeCharacterButton;
  bool ShareOn = false;
  gz::Ref<gz::GameObject> EyebrowController_base;
  gz::Ref<gz::GameObject> MouthController_base;
  gz::Ref<gz::GameObject> SmileController_base;
  gz::Ref<gz::GameObject> GrinController_base;
  gz::Ref<gz::GameObject> ZigzagController_base;
  gz::Ref<gz::GameObject> NoseController;
  gz::Ref<gz::GameObject> L_EyeLid_Top;
  gz::Ref<gz::GameObject> L_EyeLid_Bot;
  gz::Ref<gz::GameObject> L_Eye;
  gz::Ref<gz::GameObject> R_EyeLid_Top;
  gz::Ref<gz::GameObject> R_EyeLid_Bot;
  gz::Ref<gz::GameObject> R_Eye;
  gz::Ref<gz::GameObject> L_Ear;
  gz::Ref<gz::GameObject> R_Ear;
  float time = 2.0f;
  gz::Ref<gz::UiImage> Model;
  gz::Ref<gz::Text> percent_text;
  gz::Ref<gz::Text> ScoreGems_text;
  bool isResetting = false;  // a reset or random pose is moving the controllers
  bool canModify = false;    // the face may be manipulated now; the rig reads it every frame
  std::string message;
  gz::Ref<gz::UiImage> ScreenshotImg;
  // The challenge's target face, one local position per controller.
  gz::Vec3 EyeBrow_v3;
  gz::Vec3 MouthController_v3;
  gz::Vec3 SmileController_v3;
  gz::Vec3 GrinController_v3;
  gz::Vec3 ZigZagController_v3;
  gz::Vec3 NoseController_v3;
  gz::Vec3 L_EyeLid_Top_v3;
  gz::Vec3 R_EyeLid_Top_v3;
  gz::Vec3 L_EyeLid_Bot_v3;
  gz::Vec3 R_EyeLid_Bot_v3;
  gz::Vec3 L_Eye_v3;
  gz::Vec3 R_Eye_v3;
  gz::Vec3 L_Ear_v3;
  gz::Vec3 R_Ear_v3;
  // The last challenge check's fourteen distances; empty until the first check.
  std::vector<float> f;
  gz::Ref<gz::GameObject> LookTarget;  // the point the eyes look at
  bool ShowHandles = false;            // the handles' meshes are drawn
  bool dazzled = false;
  int id = 0;  // the next screenshot number to try
  int pose_id = 0;
  GZ_FIELDS(CharacterID, Bramko_anim, PainterManager, CameraSystemManager, BrushManager,
            Sc_AnimationManager, Sc_DragSystem, Sc_EyeController, Sc_HairSystem,
            Sc_BackgroundScript, Sc_BackgroundCamera, Sc_StickerScript, Sc_CheckSystem, Sc_LoadManager, Sc_MouthSystem,
            Sc_NewGrimaceSystem, Sc_RateUs, UI, UICamera, PoseBtn, MainMenuPanel, NewPosePanel,
            HairPanel, BackgroundPanel, SavePanel, EditScreenshotPanel, RotationCursor, ShareBtn,
            CancelBtn, TextOnScreenshot, EditTextBtn, DeleteZone, G_ShareDisapearParent,
            ChangeCharacterButton, ShareOn, EyebrowController_base, MouthController_base,
            SmileController_base, GrinController_base, ZigzagController_base, NoseController,
            L_EyeLid_Top, L_EyeLid_Bot, L_Eye, R_EyeLid_Top, R_EyeLid_Bot, R_Eye, L_Ear, R_Ear,
            time, Model, percent_text, ScoreGems_text, isResetting, canModify, message,
            ScreenshotImg, EyeBrow_v3, MouthController_v3, SmileController_v3, GrinController_v3,
            ZigZagController_v3, NoseController_v3, L_EyeLid_Top_v3, R_EyeLid_Top_v3,
            L_EyeLid_Bot_v3, R_EyeLid_Bot_v3, L_Eye_v3, R_Eye_v3, L_Ear_v3, R_Ear_v3, f, LookTarget,
            ShowHandles, dazzled, id, pose_id)

  // ---- Manipulation and handles -------------------------------------------------------------
  // Switches manipulation on or off; the handles end up hidden either way.
  void SetCanModify(bool state);
  void InverShowHandles();

  // ---- Character ----------------------------------------------------------------------------
  // Sets "PoseIdle" unless layer 0 of the animator already plays "bramko_idle".
  void CheckReturnAnimationIddle();
  // Back to the character selection behind the loading cover; only the click still sounds.
  void ChangeCharacter();

  // ---- Face ---------------------------------------------------------------------------------
  // Opening the makeup workshop puts the face back to neutral.
  void GoMakeUp();
  // The end of a reset or random pose.
  void StopReseting();
  // Stores the face as the remembered grimace (pose record -1) and the eyelids' positions.
  void SaveGrimace();

  // ---- Whole-face moves: every controller tweened at once (0.35 s, OutElastic) -------------
  // Every controller to a random place inside its limits (the face pull, the challenge).
  void SetRandomPose();
  // Every controller back to its neutral place, after storing the face as the grimace.
  void Reset();
  // Puts the face into pose record `pose_index` at once; absent entries read as 0.
  void LoadPose(int pose_index);
  // Keeps all four mouth groups active for 0.1 s, so a loaded mouth shape shows.
  void RefreshMouth();
  // A random local position inside a controller's limits (shrunk a little, so it never lands on
  // the hard edge): ConstraintController x0.9; Bone_controller x: x0.8, y: 0.05 in from each end;
  // EyeController x0.9. None of them: zero. The zigzag keeps only middling heights.
  gz::Vec3 RandomV3(const gz::GameObject& controller) const;
  // A random local position for an eye whose height follows the eyelids' targets.
  gz::Vec3 RandomV3LimitedEye(const gz::GameObject& controller, bool Left, float EyelidYMax,
                              float EyelidYMin) const;

  // ---- Face challenge (game_manager_challenge.cpp) -------------------------------------------
  // A random target face, pictured in Model, then the face back to neutral for the child.
  void NewChallenge();
  // The challenge's target becomes the face as it is now.
  void SetChallengePos();
  // Scores the face against the target: f, percent_text and ScoreGems_text.
  void CheckMatch();
  // One controller's score for its distance to its target.
  static float ChallengeScore(float distance);
  // The rounded mean score of fourteen distances (halves to even).
  static int ChallengePercent(const std::vector<float>& distances);
  static const char* RewardText(int percent);

  // ---- Photo --------------------------------------------------------------------------------
  // Destroys every active sticker except the template, logging "Delete" for each.
  void ClearStickers();

  // ---- Capture and share (game_manager_capture.cpp) -------------------------------------------
  // The gallery folder the pictures go to, "Screenshot<id>.png" inside it.
  static constexpr const char* kGalleryFolder = "/storage/emulated/0/PXQ/";
  // Takes the character without the workshop UI and opens the editor on it; false (nothing
  // started) while a capture is still under way.
  bool Capture();
  gz::Routine TakeScreenshot(std::string CaptureName);
  // Saves what the editor shows into the gallery, then opens the share sheet 1 s later.
  void Share();
  void SendPictureToShare(std::string filepath);
  struct ShareJob;  // a share's picture on its way to the gallery

  void Start() override;

 private:
  void StoreFace(int record);
  void BeginWholeFaceMove();
  // One controller's elastic move to a target; `done` runs when it completes.
  void MoveController(gz::GameObject& controller, gz::Vec3 to, std::function<void()> done = {});
  gz::Routine RandomPoseRoutine();
  gz::Routine ResetRoutine();
  gz::Routine RefreshMouthRoutine();
  gz::Routine ChallengeRoutine();
  gz::RoutineHandle challenge_;  // the set-up under way, if any
  gz::Routine ShareRoutine();
  // A share's saving, around the worker's encode and write: first the screen read, the random
  // record value, the free number and the gallery folder; then the move into the gallery, the
  // pose record and the scanner. Each is false with `failure` set, leaving the gallery as it was.
  bool PrepareSharePicture(ShareJob& job, int& record_value, std::string& failure);
  bool PlaceSharePicture(const ShareJob& job, int record_value, std::string& failure);
  // The share's end, on success or failure alike: the editor's menus back, the blocker gone.
  void EndShare();
  // A failed capture: the workshop comes back as it was, the editor stays closed.
  void AbandonCapture(const std::string& why);

  std::string myScreenshotLocation;  // the share's picture, from one step to the next
  bool capturing_ = false;           // a second tap during the 0.25 s wait starts nothing
};

}  // namespace grimzel
