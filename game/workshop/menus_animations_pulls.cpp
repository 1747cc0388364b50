// MenusAnimationsManager: the two pull handles, worked like the cord of a roller blind. The
// grimace workshop's handle, pulled low enough, throws a random face; the pose workshop's, the
// next background behind the blind.
//
//   frame | pointer                          | what happens
//   ------+----------------------------------+---------------------------------------------
//     1   | pressed within 100 px of the grab | the pull starts; B_StopSwipe keeps the swipe out
//    2..  | held                             | after each drawn frame the grab point follows the
//         |                                  | finger between the two heights and swings
//     n   | released                         | the handle springs home; low enough: the action

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/ui_tweens.h"
#include "game/photo/background_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
constexpr float kGrabRadius = 100.0f;   // pixels around the grab point that take the handle
constexpr float kEndClick = -0.176f;    // the pull sound's parameter at the bottom
constexpr float kSwingPixels = 300.0f;  // sideways pixels for a full swing
constexpr int kGrimaceWorkshop = 1, kPoseWorkshop = 3;
}  // namespace

// ---- Shared ------------------------------------------------------------------------------------

bool MenusAnimationsManager::NearOnScreen(const gz::Transform& grab) const {
  const gz::Vec2 s = gz::WorldToScreenPoint(Sc_GameManager->UICamera.Get(), grab.position());
  return gz::Vec2::Distance(input().PointerPosition(), s) <= kGrabRadius;
}

int MenusAnimationsManager::FollowFinger(gz::RectTransform& handle, gz::Transform& grab, float lo,
                                         float hi, gz::Animator& swing) {
  const gz::Camera* ui_camera = Sc_GameManager->UICamera.Get();
  const gz::Vec2 p = input().PointerPosition();
  const float h = static_cast<float>(input().screenHeight());
  int held = 0;
  gz::Vec2 screen = p;
  if (p.y < lo * h) {
    screen = {0.0f, lo * h};
    held = -1;
  } else if (p.y > hi * h) {
    screen = {0.0f, hi * h};
    held = +1;
  }
  // Exactly at the lower limit the handle stays where it is for this step.
  if (p.y != lo * h) {
    gz::Vec2 local;
    if (gz::ScreenPointToLocalPointInRectangle(*RT_UI, screen, ui_camera, local)) {
      const float k = handle.transform().position().y - grab.position().y;
      const gz::Vec3 world_point = RT_UI->transform().TransformPoint({local.x, local.y, 0.0f});
      gz::Vec3 at = handle.transform().position();
      at.y = k + world_point.y;
      handle.transform().SetPosition(at);
    }
  }
  const gz::Vec2 s = gz::WorldToScreenPoint(ui_camera, grab.position());
  swing.SetFloat("Blend", (p.x - s.x) / kSwingPixels);
  return held;
}

void MenusAnimationsManager::SpringHome(gz::RectTransform& handle, gz::Animator& swing, gz::Vec2 rest,
                                        float speed, const char* id) {
  swing.SetTrigger("React");
  swing.SetFloat("Blend", 0.0f);
  // The farther from the top it hangs, the longer its trip home.
  gz::TweenAnchoredPosition(handle, rest,
                            {.duration = std::abs(handle.anchoredPosition().y) / speed,
                             .ease = gz::Ease::OutElastic,
                             .id = id,
                             .shape = {.amplitude = 0.9f}});
}

void MenusAnimationsManager::PullChecks() {
  const gz::Input& in = input();
  const float h = static_cast<float>(in.screenHeight());
  const float y = in.PointerPosition().y;
  SoundManager& sound = *SoundManager::instance;

  if (in.PointerDown() && !PullStarted && ActualWorkshop == kGrimaceWorkshop &&
      NearOnScreen(*PullReference)) {
    PullInitialized();
    B_StopSwipe = true;
  }
  if (in.PointerUp() && PullStarted) {
    PullStarted = false;
    SpringHome(*RT_Grimace_Random, *RandomGrimaceAnimator, OriginCoordRand, 1200.0f, "ResetPull");
    if (y < PullMinHeight * h * 1.1f) {
      Sc_GameManager->SetRandomPose();
      sound.PlayStoreSound(1.0f);
    }
  }

  if (in.PointerDown() && !PullStartedBackground && ActualWorkshop == kPoseWorkshop &&
      NearOnScreen(*PullReferenceBackground)) {
    sound.PlayBackgroundOneShot(0.0f);
    PullInitializedBackground();
    B_StopSwipe = true;
  }
  if (in.PointerUp() && PullStartedBackground) {
    PullStartedBackground = false;
    SpringHome(*RT_Pose_Background, *Animator_Pose_Background, OriginCoordBG, 200.0f,
               "ResetPullBackground");
    if (y < PullMinHeightBackground * h) {
      Sc_GameManager->Sc_BackgroundScript->NextBackground();
      sound.PlayBackgroundOneShot(2.0f);
      Animator_Store->SetTrigger("use");
    }
  }
}

// ---- Face pull ----------------------------------------------------------------------------------

void MenusAnimationsManager::PullInitialized() {
  world().tweens().Kill("ResetPull");
  ResetAnimator(*RandomGrimaceAnimator);
  PullStarted = true;
  StartCoroutine(PullFollowFinger(), "PullFollowFinger");
}

gz::Routine MenusAnimationsManager::PullFollowFinger() {
  int curtainstep = -20;
  bool EndReached = false;
  while (PullStarted) {
    const int held = FollowFinger(*RT_Grimace_Random, *PullReference, PullMinHeight, PullMaxHeight,
                                  *RandomGrimaceAnimator);
    SoundManager& sound = *SoundManager::instance;
    if (held < 0 && !EndReached) {
      sound.PlayStoreSound(kEndClick);
      EndReached = true;
    }
    // One click per step of 0.05 as curtainstep chases the finger's height.
    const float h = static_cast<float>(input().screenHeight());
    const float o = static_cast<float>(curtainstep) * 0.05f + input().PointerPosition().y / h;
    if (std::abs(o) > 0.05f) {
      curtainstep += o > 0 ? -1 : +1;
      const float v = static_cast<float>(curtainstep) * 0.05f;
      if (!EndReached) {
        if (v > kEndClick)
          EndReached = true;
        else
          sound.PlayStoreSound(v);
      } else if (v < kEndClick) {
        EndReached = false;
      }
    }
    co_await gz::WaitForEndOfFrame{};
  }
}

// ---- Background pull ----------------------------------------------------------------------------

void MenusAnimationsManager::PullInitializedBackground() {
  world().tweens().Kill("ResetPullBackground");
  ResetAnimator(*Animator_Pose_Background);
  PullStartedBackground = true;
  StartCoroutine(PullBackgroundFollowFinger(), "PullBackgroundFollowFinger");
}

gz::Routine MenusAnimationsManager::PullBackgroundFollowFinger() {
  bool ReachEnd = false;
  while (PullStartedBackground) {
    const int held = FollowFinger(*RT_Pose_Background, *PullReferenceBackground,
                                  PullMinHeightBackground, PullMaxHeightBackground,
                                  *Animator_Pose_Background);
    if (held < 0 && !ReachEnd) {
      ReachEnd = true;
      SoundManager::instance->PlayBackgroundOneShot(1.0f);
    } else if (held > 0) {
      ReachEnd = false;
    }
    co_await gz::WaitForEndOfFrame{};
  }
}

}  // namespace grimzel
