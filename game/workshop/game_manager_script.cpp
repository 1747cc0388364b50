/*
 * Wires the workshop's manager to the scene and moves the character's face as a whole. Start fills
 * the references to the fourteen face controllers by object name, and the face methods need them
 * filled. A random pose and a reset take the same route: flag the move, open the mouth groups,
 * start a tween per controller, and let the nose's tween close the move through StopReseting.
 * Poses are kept in the preference store as X and Y floats per controller, keyed by a record
 * number; record -1 holds the face as it was when the latest reset began.
 */
#include "game/workshop/game_manager_script.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/math/random.h"
#include "engine/core/world.h"
#include "engine/services/preference_store.h"
#include "game/app/load_manager.h"
#include "game/paint/choose_brush.h"
#include "game/paint/mouse_painter.h"
#include "game/rig/bone_controller.h"
#include "game/rig/constraint_controller.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller.h"
#include "game/rig/eye_controller_script.h"
#include "game/rig/new_grimace_system.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

using M = GameManagerScript;
// Each row gives the field, the scene object Start looks up for it, and the stem of its preference
// keys. The order counts: SetChallengePos pairs these rows by index with its own list of targets,
// so both must change together. The stems are part of the saved data: changing one makes LoadPose
// miss the values already stored under it.
const std::array<M::FaceController, 14> M::kFaceControllers = {{
    {&M::EyebrowController_base, "EyebrowController", "EyebrowController_base"},
    {&M::MouthController_base, "MouthController", "MouthController_base"},
    {&M::SmileController_base, "SmileController", "SmileController_base"},
    {&M::GrinController_base, "GrinController", "GrinController_base"},
    {&M::ZigzagController_base, "ZigzagController", "ZigzagController_base"},
    {&M::NoseController, "NoseController", "NoseController"},
    {&M::L_EyeLid_Top, "EyeLid_L_top_Controller", "L_EyeLid_Top"},
    {&M::L_EyeLid_Bot, "EyeLid_L_bot_Controller", "L_EyeLid_Bot"},
    {&M::L_Eye, "L_Eye_Controller", "L_Eye"},
    {&M::R_EyeLid_Top, "EyeLid_R_top_Controller", "R_EyeLid_Top"},
    {&M::R_EyeLid_Bot, "EyeLid_R_bot_Controller", "R_EyeLid_Bot"},
    {&M::R_Eye, "R_Eye_Controller", "R_Eye"},
    {&M::L_Ear, "L_EarController", "L_Ear"},
    {&M::R_Ear, "R_EarController", "R_Ear"},
}};

// ---- Start-up wiring ----------------------------------------------------------------------------

void GameManagerScript::Start() {
  gz::World& w = world();
  // The painter sits on this object; the brush manager may sit anywhere in the scene.
  if (MousePainter* painter = GetComponent<MousePainter>()) PainterManager = painter;
  // A brush manager that is already set is kept; the scene is searched only when there is none.
  if (!BrushManager.Get()) BrushManager = w.FindObjectOfType<ChooseBrush>();
  Sc_AnimationManager = GetComponent<MenusAnimationsManager>();
  // The drag system must sit on this same object, since it is dereferenced below without a test.
  Sc_DragSystem = GetComponent<DragSystem>();

  gz::GameObject* eye_target = w.Find("EyeTarget");
  Sc_EyeController = eye_target ? eye_target->GetComponent<EyeControllerScript>() : nullptr;

  for (const FaceController& c : kFaceControllers) this->*c.field = w.Find(c.object_name);

  DragSystem& drag = *Sc_DragSystem;
  drag.MouthHandle = w.Find("MouthHandle");
  drag.SmileHandle = w.Find("SmileHandle");
  drag.GrinHandle = w.Find("GrinHandle");
  drag.ZigzagHandle = w.Find("ZigzagHandle");
  // These four take the handles' parent objects, not the handles above; they are what gets
  // switched off below.
  drag.Mouth = w.Find("MouthHandleParent");
  drag.Smile = w.Find("SmileHandleParent");
  drag.Grin = w.Find("GrinHandleParent");
  drag.Zigzag = w.Find("ZigzagHandleParent");

  // Only the plain mouth handle can be grabbed at first.
  drag.Smile->SetActive(false);
  drag.Grin->SetActive(false);
  drag.Zigzag->SetActive(false);
}

// ---- Manipulation and handles -------------------------------------------------------------------

void GameManagerScript::SetCanModify(bool state) {
  canModify = state;
  // Either state hides the handles, so gaining control also starts with them hidden.
  if (ShowHandles) ShowHandles = false;
}

void GameManagerScript::InverShowHandles() { ShowHandles = !ShowHandles; }

// ---- Character ----------------------------------------------------------------------------------

void GameManagerScript::CheckReturnAnimationIddle() {
  // Every character's animator names its idle state so; setting the trigger while already idle
  // would queue a needless extra transition.
  if (!Bramko_anim->IsInState(0, "bramko_idle")) Bramko_anim->SetTrigger("PoseIdle");
}

void GameManagerScript::ChangeCharacter() {
  gz::Log::Info("change character");
  LoadManager& loader = *Sc_LoadManager;
  // Started on the loader, so the running load belongs to that object and not to this manager.
  loader.StartCoroutine(loader.LoadLevelAsynchronously("CharacterSelection"),
                        "LoadLevelAsynchronously");
  // Everything of this workshop falls silent; the click of the button is the one sound left.
  SoundManager& sound = *SoundManager::instance;
  // Stopping comes first, or the click would be cut off with the rest.
  sound.StopAllSounds();
  sound.BasicButtonPlay();
}

// ---- Face ---------------------------------------------------------------------------------------

void GameManagerScript::GoMakeUp() { Reset(); }

void GameManagerScript::StopReseting() {
  isResetting = false;
  // The drag system narrows the mouth groups to its mouth mode again at the next touch.
  Sc_DragSystem->AllEnabled = false;
}

// Record -1 stays clear of the shared pictures' records, which count up from 0. LoadPose(-1) reads
// it back.
void GameManagerScript::SaveGrimace() {
  StoreFace(-1);
  Sc_EyeController->SaveEyepos();
}

// Record 3 with the left ear at (0.2, -0.1) writes L_Ear_X3 = 0.2 and L_Ear_Y3 = -0.1. Z is not
// stored, and writing a record again replaces it.
void GameManagerScript::StoreFace(int record) {
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  const std::string suffix = std::to_string(record);
  for (const FaceController& c : kFaceControllers) {
    const gz::Vec3 p = (this->*c.field)->transform().localPosition();
    store.SetFloat(std::string(c.key_stem) + "_X" + suffix, p.x);
    store.SetFloat(std::string(c.key_stem) + "_Y" + suffix, p.y);
  }
}

// ---- Whole-face moves ---------------------------------------------------------------------------

namespace {
constexpr float kFaceMoveTime = 0.35f;
constexpr int kMakeupWorkshop = 0, kGrimaceWorkshop = 1;
const gz::Vec3 kUpperLidOnHeads{0.0f, -0.05f, 0.0f};
}  // namespace

// The first limit component found sets the ranges, pulled inwards to keep the pose off the
// extremes: a constraint maxY of 1 becomes 0.9, while a bone minY of -0.5 becomes -0.45. With none
// of the three, the ranges stay at zero and so does the result.
gz::Vec3 GameManagerScript::RandomV3(const gz::GameObject& controller) const {
  float min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  if (const auto* c = controller.GetComponent<ConstraintController>()) {
    min_x = c->minX * 0.9f, max_x = c->maxX * 0.9f, min_y = c->minY * 0.9f, max_y = c->maxY * 0.9f;
  } else if (const auto* b = controller.GetComponent<Bone_controller>()) {
    min_x = b->minX * 0.8f, max_x = b->maxX * 0.8f, min_y = b->minY + 0.05f, max_y = b->maxY - 0.05f;
  } else if (const auto* e = controller.GetComponent<EyeController>()) {
    min_x = e->minX * 0.9f, max_x = e->maxX * 0.9f, min_y = e->minY * 0.9f, max_y = e->maxY * 0.9f;
  }
  const float x = gz::Random::Range(min_x, max_x);
  // For a zigzag range of -0.8 to 0.8, a draw beyond 0.4 either way becomes 0 instead of being
  // clamped, so about half the draws end level.
  float y = gz::Random::Range(min_y, max_y);
  // A zigzag pulled far up or down looks broken rather than funny.
  if (&controller == ZigzagController_base.Get() && (y > max_y * 0.5f || y < min_y * 0.5f)) y = 0;
  return {x, y, 0.0f};
}

// The height range follows the lids' targets, not only the eye's own limits. With the eye's Y
// limits at -1 and 1, the upper lid at 0.2 and the lower at -0.3, it runs from -0.9 to 0.8. The
// controller must carry an EyeController.
gz::Vec3 GameManagerScript::RandomV3LimitedEye(const gz::GameObject& controller, bool /*Left*/,
                                               float EyelidYMax, float EyelidYMin) const {
  const EyeController& e = *controller.GetComponent<EyeController>();
  const float x = gz::Random::Range(e.minX - 0.1f * e.minX, e.maxX - 0.1f * e.maxX);
  const float y = gz::Random::Range(EyelidYMin - 0.7f - 0.1f * e.minY, EyelidYMax + 0.7f - 0.1f * e.maxY);
  return {x, y, 0.0f};
}

// The elastic ease swings past the target before settling, so a position read during the tween is
// not the pose aimed at. Code that needs the final position belongs in `done`.
void GameManagerScript::MoveController(gz::GameObject& controller, gz::Vec3 to,
                                       std::function<void()> done) {
  world().tweens().MoveLocal(controller.transform(), to,
                             {.duration = kFaceMoveTime,
                              .ease = gz::Ease::OutElastic,
                              .shape = {.amplitude = 1.0f},
                              .on_complete = std::move(done)});
}

// The counterpart of StopReseting, which lowers both flags again. A move begun here therefore
// needs a tween whose end calls it.
void GameManagerScript::BeginWholeFaceMove() {
  isResetting = true;
  Sc_DragSystem->AllEnabled = true;
  Sc_DragSystem->EnableAllMouth();
}

void GameManagerScript::SetRandomPose() {
  BeginWholeFaceMove();
  StartCoroutine(RandomPoseRoutine(), "RandomPose");
}

gz::Routine GameManagerScript::RandomPoseRoutine() {
  // The tweens outlast this routine, so their callbacks copy this reference instead of relying on
  // the routine's own frame.
  const gz::Ref<GameManagerScript> self(this);
  gz::Vec3 left_top = kUpperLidOnHeads, right_top = kUpperLidOnHeads;
  // Either the brows or the upper lids get a random place, not both; the other side goes to its
  // fixed one.
  if (gz::Random::Value() > 0.5f) {
    MoveController(*EyebrowController_base, RandomV3(*EyebrowController_base));
    MoveController(*L_EyeLid_Top, kUpperLidOnHeads);
    MoveController(*R_EyeLid_Top, kUpperLidOnHeads);
  } else {
    // Kept in variables because the eyes' range below needs where the lids are going, and their
    // transforms have only begun to move.
    left_top = RandomV3(*L_EyeLid_Top);
    right_top = RandomV3(*R_EyeLid_Top);
    MoveController(*L_EyeLid_Top, left_top);
    MoveController(*R_EyeLid_Top, right_top);
    MoveController(*EyebrowController_base, gz::Vec3::Zero());
  }
  for (gz::GameObject* c : {MouthController_base.Get(), SmileController_base.Get(),
                            GrinController_base.Get(), ZigzagController_base.Get()})
    MoveController(*c, RandomV3(*c));
  // One tween carries the closing call, so StopReseting runs once per move.
  MoveController(*NoseController, RandomV3(*NoseController), [self] { self->StopReseting(); });
  const gz::Vec3 left_bot = RandomV3(*L_EyeLid_Bot), right_bot = RandomV3(*R_EyeLid_Bot);
  MoveController(*L_EyeLid_Bot, left_bot);
  MoveController(*R_EyeLid_Bot, right_bot);
  MoveController(*L_Ear, RandomV3(*L_Ear));
  // This happens for any random pose, so one thrown outside a challenge also replaces the
  // challenge's targets.
  MoveController(*R_Ear, RandomV3(*R_Ear), [self] {
    self->SetChallengePos();
    self->Sc_EyeController->SaveEyepos();
    self->Sc_MouthSystem->SaveMouthPos();
  });
  MoveController(*L_Eye, RandomV3LimitedEye(*L_Eye, true, left_top.y, left_bot.y));
  MoveController(*R_Eye, RandomV3LimitedEye(*R_Eye, false, right_top.y, right_bot.y));
  co_await gz::WaitForEndOfFrame{};
}

void GameManagerScript::Reset() {
  BeginWholeFaceMove();
  StartCoroutine(ResetRoutine(), "Reset");
}

gz::Routine GameManagerScript::ResetRoutine() {
  const gz::Ref<GameManagerScript> self(this);
  // Must come before the tweens start, because it stores the controllers' current positions.
  SaveGrimace();
  const gz::Vec3 zero = gz::Vec3::Zero();
  for (gz::GameObject* c : {EyebrowController_base.Get(), MouthController_base.Get(),
                            SmileController_base.Get(), GrinController_base.Get(),
                            ZigzagController_base.Get()})
    MoveController(*c, zero);
  MoveController(*NoseController, zero, [self] { self->StopReseting(); });
  const int workshop = Sc_AnimationManager->ActualWorkshop;
  // Workshop 0 sends the lids to zero here and skips ResetEyepos; workshop 1 leaves the lids out
  // and calls it; any other value does both.
  if (workshop != kGrimaceWorkshop)
    for (gz::GameObject* lid :
         {L_EyeLid_Top.Get(), L_EyeLid_Bot.Get(), R_EyeLid_Top.Get(), R_EyeLid_Bot.Get()})
      MoveController(*lid, zero);
  if (workshop != kMakeupWorkshop) Sc_EyeController->ResetEyepos();
  for (gz::GameObject* c : {L_Eye.Get(), R_Eye.Get(), L_Ear.Get(), R_Ear.Get()})
    MoveController(*c, zero);
  co_await gz::WaitForEndOfFrame{};
}

// Sets the controllers at once, without tweens. A key that was never stored reads as 0, so an
// unknown index gives the neutral face.
void GameManagerScript::LoadPose(int pose_index) {
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  const std::string suffix = std::to_string(pose_index);
  for (const FaceController& c : kFaceControllers) {
    const float x = store.GetFloat(std::string(c.key_stem) + "_X" + suffix, 0.0f);
    const float y = store.GetFloat(std::string(c.key_stem) + "_Y" + suffix, 0.0f);
    (this->*c.field)->transform().SetLocalPosition({x, y, 0.0f});
  }
  RefreshMouth();
}

void GameManagerScript::RefreshMouth() { StartCoroutine(RefreshMouthRoutine(), "RefreshMouth"); }

// Opens all mouth groups for 0.1 s without raising isResetting, unlike a whole-face move.
gz::Routine GameManagerScript::RefreshMouthRoutine() {
  Sc_DragSystem->AllEnabled = true;
  Sc_DragSystem->EnableAllMouth();
  co_await gz::WaitForSeconds{0.1f};
  Sc_DragSystem->AllEnabled = false;
}

// ---- Photo --------------------------------------------------------------------------------------

void GameManagerScript::ClearStickers() {
  gz::World& w = world();
  // Handles, because a destroy outside a frame frees at once, children included.
  std::vector<gz::Ref<gz::GameObject>> stickers;
  for (gz::GameObject* sticker : w.FindGameObjectsWithTag("sticker"))
    stickers.emplace_back(sticker);
  // If one sticker hangs under another, destroying the parent empties the child's handle, and the
  // test skips it.
  for (const gz::Ref<gz::GameObject>& sticker : stickers) {
    // The template new stickers are copied from must survive.
    if (!sticker || sticker->name == "StickerTemplate") continue;
    w.Destroy(*sticker);
    gz::Log::Info("Delete");
  }
}

}  // namespace grimzel
