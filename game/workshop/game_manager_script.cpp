#include "game/workshop/game_manager_script.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/preference_store.h"
#include "game/app/load_manager.h"
#include "game/rig/drag_system.h"
#include "game/rig/eye_controller_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

using M = GameManagerScript;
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
  // FIXME: PainterManager comes from this object too, once the makeup painter exists.
  Sc_AnimationManager = GetComponent<MenusAnimationsManager>();
  Sc_DragSystem = GetComponent<DragSystem>();

  gz::GameObject* eye_target = w.Find("EyeTarget");
  Sc_EyeController = eye_target ? eye_target->GetComponent<EyeControllerScript>() : nullptr;

  for (const FaceController& c : kFaceControllers) this->*c.field = w.Find(c.object_name);

  DragSystem& drag = *Sc_DragSystem;
  drag.MouthHandle = w.Find("MouthHandle");
  drag.SmileHandle = w.Find("SmileHandle");
  drag.GrinHandle = w.Find("GrinHandle");
  drag.ZigzagHandle = w.Find("ZigzagHandle");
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
  loader.StartCoroutine(loader.LoadLevelAsynchronously("CharacterSelection"),
                        "LoadLevelAsynchronously");
  // Everything of this workshop falls silent; the click of the button is the one sound left.
  SoundManager& sound = *SoundManager::instance;
  sound.StopAllSounds();
  sound.BasicButtonPlay();
}

// ---- Face ---------------------------------------------------------------------------------------

void GameManagerScript::GoMakeUp() {
  // FIXME: start the reset of the face exactly as Reset() does, once the reset exists.
}

void GameManagerScript::StopReseting() {
  isResetting = false;
  // The drag system narrows the mouth groups to its mouth mode again at the next touch.
  Sc_DragSystem->AllEnabled = false;
}

void GameManagerScript::SaveGrimace() {
  StoreFace(-1);
  Sc_EyeController->SaveEyepos();
}

void GameManagerScript::StoreFace(int record) {
  gz::PreferenceStore& store = gz::PreferenceStore::Shared();
  const std::string suffix = std::to_string(record);
  for (const FaceController& c : kFaceControllers) {
    const gz::Vec3 p = (this->*c.field)->transform().localPosition();
    store.SetFloat(std::string(c.key_stem) + "_X" + suffix, p.x);
    store.SetFloat(std::string(c.key_stem) + "_Y" + suffix, p.y);
  }
}

// ---- Photo --------------------------------------------------------------------------------------

void GameManagerScript::ClearStickers() {
  gz::World& w = world();
  // Handles, because a destroy outside a frame frees at once, children included.
  std::vector<gz::Ref<gz::GameObject>> stickers;
  for (gz::GameObject* sticker : w.FindGameObjectsWithTag("sticker"))
    stickers.emplace_back(sticker);
  for (const gz::Ref<gz::GameObject>& sticker : stickers) {
    // The template new stickers are copied from must survive.
    if (!sticker || sticker->name == "StickerTemplate") continue;
    w.Destroy(*sticker);
    gz::Log::Info("Delete");
  }
}

}  // namespace grimzel
