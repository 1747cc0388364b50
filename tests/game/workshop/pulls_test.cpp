// The two pull handles: grabbing near the knob, following the finger between the limits, and
// what a release low enough does (a random face; the next background behind the blind).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/ui_image.h"
#include "game/photo/background_script.h"
#include "game/sound/sound_manager.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

// Screen height in pixels. The navigator's pull limits are fractions of it, with y growing upwards
// from the bottom.
constexpr float kHeight = 1280.0f;

class Pulls : public ::testing::Test {
 protected:
  // The first Step must come before GoToWorkShop, because the navigator's start opens makeup;
  // Settle then ends the slide, during which no knob can be grabbed.
  void Open(int workshop) {
    w.face.h.Step();
    w.nav->GoToWorkShop(workshop);
    w.Settle();
  }
  // Gives the knob's place on the screen at the moment of the call. It moves with the handle, so a
  // stored result is good only while the handle is at rest.
  gz::Vec2 Knob(const gz::Transform& grab) {
    return gz::WorldToScreenPoint(w.manager->UICamera.Get(), grab.position());
  }
  // Press on `at`, move to `to`, release there: one frame each.
  void Pull(gz::Vec2 at, gz::Vec2 to) {
    // The press has its own frame so that the grab is made at the knob before the finger jumps
    // away; the last Step lets the release be handled.
    w.face.h.TouchBegin(0, at);
    w.face.h.Step();
    w.face.h.TouchMove(0, to);
    w.face.h.Step();
    w.face.h.TouchEnd(0, to);
    w.face.h.Step();
  }
  Workshop w;
};

TEST_F(Pulls, AGrabWithinAHundredPixelsOfTheKnobStartsThePull) {
  Open(1);
  const gz::Vec2 knob = Knob(*w.nav->PullReference);
  // One pixel out of reach. The finger is then lifted so that the second try is a new press, and
  // at exactly 100 px the grab must succeed.
  w.face.h.TouchBegin(0, knob - gz::Vec2{0, 101});
  w.face.h.Step();
  EXPECT_FALSE(w.nav->pullStarted());
  w.face.h.TouchEnd(0, knob - gz::Vec2{0, 101});
  w.face.h.Step();
  w.face.h.TouchBegin(0, knob - gz::Vec2{0, 100});
  w.face.h.Step();
  EXPECT_TRUE(w.nav->pullStarted());
  EXPECT_TRUE(w.nav->B_StopSwipe);
}

TEST_F(Pulls, NothingIsGrabbedWhileTheWorkshopSlides) {
  Open(0);
  w.nav->GoToWorkShop(1);  // the backdrop slides: B_CanSwipe is clear for AnimationTime
  // Pressed on the knob's own point, so distance cannot be the reason for the refusal.
  w.face.h.TouchBegin(0, Knob(*w.nav->PullReference));
  w.face.h.Step();
  EXPECT_FALSE(w.nav->pullStarted());
}

TEST_F(Pulls, TheKnobFollowsTheFingerDownToTheLowerLimitOnly) {
  Open(1);
  const gz::Vec2 knob = Knob(*w.nav->PullReference);
  w.face.h.TouchBegin(0, knob);
  w.face.h.Step();
  w.face.h.TouchMove(0, {knob.x + 60, 700});
  w.face.h.Step(2);
  EXPECT_NEAR(Knob(*w.nav->PullReference).y, 700.0f, 1.0f);
  EXPECT_NEAR(Knob(*w.nav->PullReference).x, knob.x, 0.5f);  // it swings, it does not slide
  // Sideways travel goes to the animator instead of the position: 60 px over 300 gives a Blend of
  // 0.2.
  EXPECT_NEAR(w.nav->RandomGrimaceAnimator->GetFloat("Blend"), 60.0f / 300.0f, 0.01f);
  // The finger goes on down to y = 100, but the knob has to stop at PullMinHeight times 1280.
  w.face.h.TouchMove(0, {knob.x, 100});
  w.face.h.Step(2);
  EXPECT_NEAR(Knob(*w.nav->PullReference).y, w.nav->PullMinHeight * kHeight, 1.0f);
}

TEST_F(Pulls, ReleasedLowEnoughTheFacePullThrowsARandomFace) {
  Open(1);
  const gz::Vec2 knob = Knob(*w.nav->PullReference);
  // The face pull triggers a tenth above the knob's lowest position, so the child need not reach
  // the very end. The two pulls release 8 px on either side of this line.
  const float threshold = w.nav->PullMinHeight * kHeight * 1.1f;
  Pull(knob, {knob.x, threshold + 8});
  EXPECT_FALSE(w.manager->isResetting);
  EXPECT_FALSE(w.nav->B_StopSwipe);
  // Time for the handle to spring home: the second pull presses on the point read before the first
  // one.
  w.face.h.StepSeconds(1.0f);
  EXPECT_EQ(w.nav->RT_Grimace_Random->anchoredPosition(), w.Tool(&MenusAnimationsManager::RT_Grimace_Random)
                                                              .anchoredPosition());
  Pull(knob, {knob.x, threshold - 8});
  EXPECT_TRUE(w.manager->isResetting);
  EXPECT_TRUE(SoundManager::instance->StoreEmitter->IsPlaying());
  EXPECT_TRUE(w.face.h.world().tweens().IsTweening("ResetPull"));
}

TEST_F(Pulls, TheHandleSpringsHomeInTimeWithHowFarItWasPulled) {
  Open(1);
  const gz::Vec2 rest = w.nav->RT_Grimace_Random->anchoredPosition();
  const gz::Vec2 knob = Knob(*w.nav->PullReference);
  w.face.h.TouchBegin(0, knob);
  w.face.h.Step();
  w.face.h.TouchMove(0, {knob.x, 600});
  w.face.h.Step(2);
  // The duration is read from the anchored y (measured from the top edge) at the release.
  const float pulled = std::abs(w.nav->RT_Grimace_Random->anchoredPosition().y);
  // Guards the timing below: above 600 the spring lasts more than half a second, so taking 0.05 s
  // off still leaves a real wait.
  ASSERT_GT(pulled, 600.0f);
  w.face.h.TouchEnd(0, {knob.x, 600});
  w.face.h.Step();
  // The spring takes pulled / 1200 seconds. With 660, for example, that is 0.55 s: at about 0.50 s
  // it must still run, and 0.1 s later it must be over.
  w.face.h.StepSeconds(pulled / 1200.0f - 0.05f);
  EXPECT_TRUE(w.face.h.world().tweens().IsTweening("ResetPull"));
  w.face.h.StepSeconds(0.1f);
  EXPECT_FALSE(w.face.h.world().tweens().IsTweening("ResetPull"));
  EXPECT_EQ(w.nav->RT_Grimace_Random->anchoredPosition(), rest);
}

TEST_F(Pulls, ReleasedLowEnoughTheBackgroundPullShowsTheNextPicture) {
  Open(3);
  BackgroundScript& pictures = *w.manager->Sc_BackgroundScript;
  const gz::Vec2 knob = Knob(*w.nav->PullReferenceBackground);
  // Unlike the face pull, this one is compared with its fraction of the height directly, without
  // the factor of 1.1.
  const float threshold = w.nav->PullMinHeightBackground * kHeight;
  Pull(knob, {knob.x, threshold + 8});
  EXPECT_EQ(pictures.index, 0);
  w.face.h.StepSeconds(3.0f);
  Pull(knob, {knob.x, threshold - 8});
  EXPECT_EQ(pictures.index, 1);
  // The picture is shown in two places, the 3D material and the UI image, and both must change to
  // the same entry.
  EXPECT_EQ(pictures.M_3dSprite->mainTexture(), pictures.Backgrounds[1]->texture());
  EXPECT_EQ(pictures.I_background->sprite, pictures.Backgrounds[1]);
  // The animator enters its state on an update, so one more frame is needed before "use" can be
  // seen.
  w.face.h.Step();
  EXPECT_TRUE(w.nav->Animator_Store->IsInState(0, "use"));
  EXPECT_TRUE(SoundManager::instance->BackgroundEmitter->IsPlaying());
}

TEST_F(Pulls, EachPullBelongsToItsOwnWorkshop) {
  // Hair owns neither handle: the face pull belongs to workshop 1 and the background pull to 3.
  // Both drags start on a knob and end low, yet nothing may happen.
  Open(2);
  Pull(Knob(*w.nav->PullReference), {300, 200});
  Pull(Knob(*w.nav->PullReferenceBackground), {300, 200});
  EXPECT_FALSE(w.manager->isResetting);
  EXPECT_EQ(w.manager->Sc_BackgroundScript->index, 0);
}

}  // namespace
}  // namespace grimzel::test
