// GameManagerScript: the face challenge. The face is thrown into a random pose, which becomes the
// target and is pictured in Model; the face then goes back to neutral and the child copies the
// picture; a check scores every controller against its target.
//
//   Idle -> Preparing (canModify off, UI hidden, the random pose; 2.5 s)
//        -> Picturing (the screen read into Model at the frame's end; 0.5 s)
//        -> Playing (the reset, UI back, control back to the child)
//
// CheckMatch may run at any time, as often as wanted: it only writes f and the two texts.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/screen_capture.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

using M = GameManagerScript;

constexpr int kGrimaceWorkshop = 1;

// The order in which the distances land in f.
struct CheckEntry {
  gz::Ref<gz::GameObject> M::*controller;
  gz::Vec3 M::*target;
};
constexpr CheckEntry kCheckOrder[] = {
    {&M::EyebrowController_base, &M::EyeBrow_v3}, {&M::L_EyeLid_Top, &M::L_EyeLid_Top_v3},
    {&M::R_EyeLid_Top, &M::R_EyeLid_Top_v3},      {&M::MouthController_base, &M::MouthController_v3},
    {&M::SmileController_base, &M::SmileController_v3}, {&M::GrinController_base, &M::GrinController_v3},
    {&M::ZigzagController_base, &M::ZigZagController_v3}, {&M::NoseController, &M::NoseController_v3},
    {&M::L_EyeLid_Bot, &M::L_EyeLid_Bot_v3},      {&M::L_Eye, &M::L_Eye_v3},
    {&M::R_EyeLid_Bot, &M::R_EyeLid_Bot_v3},      {&M::R_Eye, &M::R_Eye_v3},
    {&M::L_Ear, &M::L_Ear_v3},                    {&M::R_Ear, &M::R_Ear_v3},
};
static_assert(std::size(kCheckOrder) == 14);

}  // namespace

void GameManagerScript::NewChallenge() {
  // The UI is hidden while a set-up runs, but a second call (a script, a test) must not start a
  // second reset over the first one's picture.
  if (challenge_.IsRunning()) return;
  challenge_ = StartCoroutine(ChallengeRoutine(), "Challenge");
}

gz::Routine GameManagerScript::ChallengeRoutine() {
  canModify = false;
  SetRandomPose();  // its end records the target through SetChallengePos
  UI->SetActive(false);
  co_await gz::WaitForSeconds{2.5f};

  // Read once the frame is drawn, so the picture holds the whole face and none of the UI.
  co_await gz::WaitForEndOfFrame{};
  if (std::shared_ptr<gz::Texture2D> shot = gz::ScreenCapture::ReadScreen(world())) {
    Model->sprite = gz::Sprite::Create(std::move(shot), {.pivot = {0.5f, 0.5f}});
    Model->preserveAspect = true;
  } else {
    gz::Log::Warning("Challenge: the screen could not be read; the target picture stays as it was.");
  }
  co_await gz::WaitForSeconds{0.5f};

  Reset();
  UI->SetActive(true);
  // A child who swiped on during the set-up is elsewhere now, and only the grimace workshop
  // lets the face be played with.
  MenusAnimationsManager& nav = *Sc_AnimationManager;
  canModify = nav.ActualWorkshop == kGrimaceWorkshop;
  // The workshop's close could not put the card away while the UI was hidden; it goes now.
  if (!canModify && nav.Bu_CloseHelpButton && nav.Bu_CloseHelpButton->gameObject().activeInHierarchy())
    nav.Bu_CloseHelpButton->onClick.Invoke();
}

void GameManagerScript::SetChallengePos() {
  gz::Vec3* targets[] = {&EyeBrow_v3,      &MouthController_v3, &SmileController_v3,
                         &GrinController_v3, &ZigZagController_v3, &NoseController_v3,
                         &L_EyeLid_Top_v3, &L_EyeLid_Bot_v3,    &L_Eye_v3,
                         &R_EyeLid_Top_v3, &R_EyeLid_Bot_v3,    &R_Eye_v3,
                         &L_Ear_v3,        &R_Ear_v3};
  for (size_t i = 0; i < kFaceControllers.size(); ++i)
    *targets[i] = (this->*kFaceControllers[i].field)->transform().localPosition();
}

float GameManagerScript::ChallengeScore(float distance) {
  // A distance that is not a number (a face pushed out of the finite) matches nothing; left as
  // it is it would turn the whole mean into not-a-number.
  if (!std::isfinite(distance)) return 0.0f;
  if (distance < 0.12f) return 100.0f;
  if (distance > 0.4f) return 0.0f;
  return 100.0f + (distance * 100.0f) / -0.8f;
}

int GameManagerScript::ChallengePercent(const std::vector<float>& distances) {
  if (distances.empty()) return 0;
  float sum = 0.0f;
  for (float d : distances) sum += ChallengeScore(d);
  const float mean = sum / static_cast<float>(distances.size());
  // nearbyint rounds in the default mode: halves go to the even neighbour.
  return static_cast<int>(std::nearbyint(mean));
}

const char* GameManagerScript::RewardText(int percent) {
  if (percent < 50) return "+ 0";
  if (percent < 60) return "+ 5";
  if (percent < 70) return "+ 10";
  if (percent < 80) return "+ 30";
  if (percent < 90) return "+ 50";
  if (percent < 100) return "+ 75";
  return "+ 100";
}

void GameManagerScript::CheckMatch() {
  f.assign(std::size(kCheckOrder), 0.0f);
  for (size_t i = 0; i < std::size(kCheckOrder); ++i) {
    const gz::Vec3 at = (this->*kCheckOrder[i].controller)->transform().localPosition();
    f[i] = gz::Vec3::Distance(at, this->*kCheckOrder[i].target);
  }
  const int percent = ChallengePercent(f);
  percent_text->text = std::to_string(percent) + " %";
  ScoreGems_text->text = RewardText(percent);
}

}  // namespace grimzel
