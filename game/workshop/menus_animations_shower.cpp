// MenusAnimationsManager: the hair workshop's shower. The child grabs the shower head and
// moves it up and down beside the character; the water pours, the head swings with the
// finger's sideways offset, and every fourth step a wash sphere flies along the jet and pops
// the foam it meets (BubbleScript). Letting go swings the head back and thins the water over a
// second; 0.75 s after the jet stops the eyes reopen and, with no bubble left, the character
// shows its clean reaction with a sparkle.
//
//   frame | pointer                          | what happens
//   ------+----------------------------------+---------------------------------------------
//     1   | pressed within 100 px of the grab | water on, eyes closed, "Shower"; B_StopSwipe
//    2..  | held                             | after each drawn frame the grab point follows the
//         |                                  | finger between the two heights; a sphere per 4
//     n   | released                         | "React", "StopShower"; 1 s swing back ("ResetShower")
//   n+1 s |                                  | the jet stops; 0.75 s later the eyes open, clean check
//
// A press during the swing back or the wait kills "ResetShower" and starts over; the eyes stay
// closed. Wash spheres come from a fixed pool so a long shower makes nothing new.

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "game/paint/hair_system_script.h"
#include "game/rig/eye_controller_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
constexpr int kHairWorkshop = 2;
constexpr const char* kResetShower = "ResetShower";
constexpr int kStepsPerSphere = 4;
constexpr double kSphereLife = 1.0;
constexpr float kSwingBack = 1.0f, kSettle = 0.75f;
}  // namespace

void MenusAnimationsManager::ShowerChecks() {
  const gz::Input& in = input();
  if (in.PointerDown() && !B_ShowerStarted && ActualWorkshop == kHairWorkshop &&
      NearOnScreen(*T_ShowerReference)) {
    ShowerInitialized();
    B_StopSwipe = true;
    SoundManager::instance->PlayShowerSound();
  }
  if (in.PointerUp() && B_ShowerStarted) ReleaseShower();
}

bool MenusAnimationsManager::ShowerHoldsEyes() const {
  return B_ShowerStarted || world().tweens().IsTweening(kResetShower);
}

void MenusAnimationsManager::ShowerInitialized() {
  world().tweens().Kill(kResetShower);  // a release still in progress is abandoned
  ResetAnimator(*Animator_Hair_Shower);
  B_ShowerStarted = true;
  if (!washSpheres_.IsCreated() && Template_WashSphere && T_WashSphereContainer)
    washSpheres_.Create(world(), {.name = "ShowerSphere",
                                  .prefab = Template_WashSphere.Get(),
                                  .size = kWashSpheres,
                                  .parent = &T_WashSphereContainer->gameObject()});
  List_Ps_ShowerFxs.at(0)->Play();
  for (size_t i = 0; i < List_Ps_ShowerFxs.size(); ++i)
    List_Ps_ShowerFxs[i]->SetEmissionRate(static_cast<float>(List_I_MaxParticleNumber.at(i)));
  StartCoroutine(ShowerFollowFinger(), "ShowerFollowFinger");
  gz::Animator& character = *Sc_GameManager->Bramko_anim;
  character.Play("bramko_idle", 0, 0.0f);
  character.SetTrigger("Shower");
  Sc_GameManager->Sc_EyeController->EyesClosed = true;
}

gz::Routine MenusAnimationsManager::ShowerFollowFinger() {
  int counter = 0;
  while (B_ShowerStarted) {
    FollowFinger(*RT_Hair_Shower, *T_ShowerReference, ShowerMinHeight, ShowerMaxHeight,
                 *Animator_Hair_Shower);
    if (++counter == kStepsPerSphere) {
      EmitWashSphere();
      counter = 0;
    }
    co_await gz::WaitForEndOfFrame{};
  }
}

void MenusAnimationsManager::EmitWashSphere() {
  if (!washSpheres_.IsCreated()) return;
  // A full pool (a very high frame rate) gives back its oldest sphere rather than skip a jet.
  if (washSpheres_.CountInactive() == 0 && liveCount_ > 0) {
    if (gz::GameObject* oldest = liveSpheres_[static_cast<size_t>(liveFirst_)].sphere.Get())
      washSpheres_.Despawn(*oldest);
    liveFirst_ = (liveFirst_ + 1) % kWashSpheres;
    --liveCount_;
  }
  gz::GameObject* sphere = washSpheres_.Spawn(T_ActualWashSphere->position(), gz::Quat::Identity());
  if (!sphere) return;
  if (gz::Rigidbody* body = sphere->GetComponent<gz::Rigidbody>()) {
    body->velocity = gz::Vec3::Zero();  // a recycled sphere starts from rest
    body->AddForce(List_Ps_ShowerFxs.at(0)->transform().forward() * F_ShowerForce);
  }
  DestroyShowerSphere(*sphere);
}

void MenusAnimationsManager::DestroyShowerSphere(gz::GameObject& SS) {
  if (liveCount_ == kWashSpheres) return;  // cannot happen: the pool holds as many
  const int slot = (liveFirst_ + liveCount_) % kWashSpheres;
  liveSpheres_[static_cast<size_t>(slot)] = {gz::Ref<gz::GameObject>(SS),
                                             time().timeAsDouble + kSphereLife};
  ++liveCount_;
}

void MenusAnimationsManager::ReleaseExpiredSpheres() {
  const double now = time().timeAsDouble;
  while (liveCount_ > 0) {
    LiveSphere& first = liveSpheres_[static_cast<size_t>(liveFirst_)];
    if (first.until > now + gz::kTimeEpsilon) break;
    if (gz::GameObject* s = first.sphere.Get()) washSpheres_.Despawn(*s);
    first.sphere = nullptr;
    liveFirst_ = (liveFirst_ + 1) % kWashSpheres;
    --liveCount_;
  }
}

void MenusAnimationsManager::ReleaseShower() {
  B_ShowerStarted = false;  // the follow routine ends at its next step
  F_ShowerBlend = Animator_Hair_Shower->GetFloat("Blend");
  F_FxTimer = 1.0f;
  SoundManager::instance->StopShowerSound();
  const gz::Ref<MenusAnimationsManager> self(this);
  world().tweens().Value(
      this, [self] { return self ? self->F_ShowerBlend : 0.0f; },
      [self](float v) {
        if (self) self->F_ShowerBlend = v;
      },
      0.0f,
      {.duration = kSwingBack,
       .id = kResetShower,
       .on_update = [self] {
         if (MenusAnimationsManager* m = self.Get()) m->BlendUpdate();
       },
       .on_complete = [self] {
         if (MenusAnimationsManager* m = self.Get()) m->ShowerEnd();
       }});
  Animator_Hair_Shower->SetTrigger("React");
  Sc_GameManager->Bramko_anim->SetTrigger("StopShower");
}

void MenusAnimationsManager::BlendUpdate() {
  Animator_Hair_Shower->SetFloat("Blend", F_ShowerBlend);
  F_FxTimer -= time().deltaTime;
  for (size_t i = 0; i < List_Ps_ShowerFxs.size(); ++i)
    List_Ps_ShowerFxs[i]->SetEmissionRate(std::fabs(F_FxTimer) *
                                          static_cast<float>(List_I_MaxParticleNumber.at(i)));
}

void MenusAnimationsManager::ShowerEnd() {
  List_Ps_ShowerFxs.at(0)->Stop();
  // A wait that a new press can cancel with the same id; a timer, so nothing is held in place.
  const gz::Ref<MenusAnimationsManager> self(this);
  world().tweens().Delay(
      this, kSettle,
      [self] {
        if (MenusAnimationsManager* m = self.Get()) m->WaitForFxToStop();
      },
      {.id = kResetShower});
}

void MenusAnimationsManager::WaitForFxToStop() {
  if (B_ShowerStarted) return;
  EyeControllerScript& eyes = *Sc_GameManager->Sc_EyeController;
  eyes.OpenEye();
  eyes.EyesClosed = false;
  CheckCleaningReaction();
}

void MenusAnimationsManager::CheckCleaningReaction() {
  HairSystemScript& hair = *Sc_GameManager->Sc_HairSystem;
  const int n = hair.HeadParent ? hair.HeadParent->transform().childCount() : 0;
  if (hair.I_InitialHeadChildren >= n && hair.B_NeedShower) {
    gz::Animator& character = *Sc_GameManager->Bramko_anim;
    character.Play("bramko_idle", 0, 0.0f);
    character.SetTrigger("ShampooOver");
    hair.B_NeedShower = false;
    if (StarCleaning) StarCleaning->Play();
  }
}

}  // namespace grimzel
