// What the workshops switch on and off as they open and close: the help and the lamp put away,
// the sponge's sound back, the selfie screen inside the pose workshop.

#include <gtest/gtest.h>

#include "engine/audio/sound_event_emitter.h"
#include "engine/ui/button.h"
#include "game/paint/choose_brush.h"
#include "game/sound/sound_manager.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

TEST(WorkshopEvents, ClosingGrimaceWhileTheHelpIsShownClosesIt) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  w.nav->RT_Grimace_Help->gameObject().GetComponent<gz::Button>()->Press();
  // An ASSERT, because the last check would pass for nothing if the help had never opened.
  ASSERT_TRUE(w.nav->Bu_CloseHelpButton->gameObject().activeSelf());
  w.nav->GoToWorkShop(2);
  // No Step has run since the change, so the help must close within the call.
  EXPECT_FALSE(w.nav->Bu_CloseHelpButton->gameObject().activeSelf());
}

TEST(WorkshopEvents, ClosingMakeupWithTheLampLitPutsTheLightOut) {
  Workshop w;
  w.face.h.Step();
  w.Settle();
  // The lit lamp is set up by hand: a light value and an active close button. Closing makeup has
  // to undo both.
  w.nav->AlphaLight = 0.8f;
  w.nav->CloseLampButton->gameObject().SetActive(true);
  w.nav->GoToWorkShop(1);
  w.Settle();  // the light fades out over half a second
  // Compared exactly: the fade must end on 0 and not merely near it.
  EXPECT_EQ(w.nav->AlphaLight, 0.0f);
  EXPECT_FALSE(w.nav->CloseLampButton->gameObject().activeSelf());
}

TEST(WorkshopEvents, ReopeningMakeupWithTheSpongeChosenPlaysItsSoundAtOnce) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  // Set after makeup has closed, so the sound can come only from the reopening, which must start
  // it without a Step.
  w.manager->BrushManager->SpongeEnabled = true;
  ASSERT_FALSE(SoundManager::instance->SpongeEmitter->IsPlaying());
  w.nav->GoToWorkShop(0);
  EXPECT_TRUE(SoundManager::instance->SpongeEmitter->IsPlaying());
}

TEST(WorkshopEvents, MakeupGivesBackTheBrushItTookAway) {
  Workshop w;
  w.face.h.Step();
  w.Settle();
  ChooseBrush& brush = *w.manager->BrushManager;
  brush.ActualBrush = "Big";
  w.nav->GoToWorkShop(1);
  // The brush is taken in the same call that leaves makeup, before any tool has moved.
  EXPECT_EQ(brush.ActualBrush, ChooseBrush::kNoBrush);
  w.Settle();
  w.nav->GoToWorkShop(0);
  // The brush comes back after a delay, so the test waits 0.6 s before it looks for "Big" again.
  w.face.h.StepSeconds(0.6f);
  EXPECT_EQ(brush.ActualBrush, "Big");
}

TEST(WorkshopEvents, TheSelfieStaysInThePoseWorkshopAndHidesTheBackdrop) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(3);
  w.Settle();
  // The selfie is a state within pose and not a fifth workshop, so the index stays 3. The pose
  // background leaves with the backdrop while the table remains.
  w.nav->OSelfie();
  w.Settle();
  EXPECT_EQ(w.nav->ActualWorkshop, 3);
  EXPECT_TRUE(w.nav->B_SelfieOn);
  EXPECT_FALSE(w.backdrop->activeSelf());
  EXPECT_FALSE(w.nav->RT_Pose_Background->gameObject().activeSelf());
  EXPECT_TRUE(w.nav->RT_Pose_Table->gameObject().activeSelf());
  w.nav->CSelfie();
  w.Settle();
  EXPECT_FALSE(w.nav->B_SelfieOn);
  EXPECT_TRUE(w.backdrop->activeSelf());
  EXPECT_TRUE(w.nav->RT_Pose_Background->gameObject().activeSelf());
}

TEST(WorkshopEvents, TheScreenshotEditorStopsNavigationAndLeavesTheSelfie) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(3);
  w.Settle();
  w.nav->OSelfie();
  // Opened without a Settle, so the editor has to cope with a selfie that is still opening.
  w.nav->OpenScreenshot();
  EXPECT_FALSE(w.nav->B_CanSwipe);
  EXPECT_FALSE(w.nav->G_SMParent->activeSelf());
  // One call must undo everything: swiping, the markers' parent, the selfie and the hidden
  // backdrop are all checked without a Step.
  w.nav->CloseScreenshot();
  EXPECT_TRUE(w.nav->B_CanSwipe);
  EXPECT_TRUE(w.nav->G_SMParent->activeSelf());
  EXPECT_FALSE(w.nav->B_SelfieOn);  // through the selfie's own close button
  EXPECT_TRUE(w.backdrop->activeSelf());
}

}  // namespace
}  // namespace grimzel::test
