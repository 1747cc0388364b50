// The navigator: its start, the swipe and who owns the finger, the arrows, the markers, the
// workshop each index opens and the rate prompt's counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/app/data_manager.h"
#include "game/rig/drag_system.h"
#include "game/workshop/rate_us.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

using M = MenusAnimationsManager;

// ---- Start --------------------------------------------------------------------------------------

TEST(NavigatorStart, FiresOpenMakeupThenClosesTheOthersInOrder) {
  Workshop w;
  // Filled by the listeners in the order the events fire, so the comparison below checks the
  // sequence as well as which events came.
  std::vector<std::string> fired;
  const std::pair<gz::UiEvent<> M::*, const char*> events[] = {
      {&M::OpenMakeup, "OpenMakeup"},   {&M::OpenGrimace, "OpenGrimace"}, {&M::OpenHair, "OpenHair"},
      {&M::OpenPose, "OpenPose"},       {&M::OpenSelfie, "OpenSelfie"},   {&M::CloseMakeup, "CloseMakeup"},
      {&M::CloseGrimace, "CloseGrimace"}, {&M::CloseHair, "CloseHair"},   {&M::ClosePose, "ClosePose"},
      {&M::CloseSelfie, "CloseSelfie"}};
  // Listening starts before the first Step because the navigator fires its opening events during
  // that Step. Each listener owns a copy of its name and appends to `fired` by reference.
  for (const auto& [event, name] : events)
    (w.nav->*event).AddListener([&fired, n = std::string(name)] { fired.push_back(n); });
  w.face.h.Step();
  // The whole list is compared, so a CloseMakeup, OpenSelfie or CloseSelfie fired during the start
  // would fail here too.
  EXPECT_EQ(fired, (std::vector<std::string>{"OpenMakeup", "CloseHair", "CloseGrimace", "ClosePose"}));
  EXPECT_FALSE(w.face.h.log().HasLevel(gz::LogLevel::Error)) << w.face.h.log().Text();
}

TEST(NavigatorStart, OpensOnMakeupWithManipulationOffAndTheOtherToolsAway) {
  Workshop w;
  w.face.h.Step();
  // Both rest positions are read after the start but before Settle. The shower must not have moved
  // yet at this point, because the check at the end adds the full AnimationDistance to this
  // reading.
  const gz::Vec2 brush_rest = w.Tool(&M::RT_Makeup_Brush).anchoredPosition();
  const gz::Vec2 shower_rest = w.nav->RT_Hair_Shower->anchoredPosition();
  w.Settle();
  EXPECT_EQ(w.nav->ActualWorkshop, 0);
  EXPECT_FALSE(w.manager->canModify);
  EXPECT_FALSE(w.nav->PreviousWorkShopButton->gameObject().activeSelf());
  EXPECT_TRUE(w.nav->B_CanSwipe);
  // The fixture places the backdrop at kDestinations[1] (2.0), so finding it at 6.0 shows that the
  // start itself moved it to makeup's place.
  EXPECT_FLOAT_EQ(w.backdrop->transform().position().x, kDestinations[0]);
  // Makeup's tools stay where the scene put them; the shower has gone up by AnimationDistance.
  EXPECT_TRUE(w.nav->RT_Makeup_Brush->gameObject().activeSelf());
  EXPECT_EQ(w.nav->RT_Makeup_Brush->anchoredPosition(), brush_rest);
  EXPECT_FALSE(w.nav->RT_Hair_Shower->gameObject().activeSelf());
  const gz::Vec2 away = shower_rest + gz::Vec2{0, w.nav->AnimationDistance};
  EXPECT_EQ(w.nav->RT_Hair_Shower->anchoredPosition(), away);
}

TEST(NavigatorStart, AnUnwiredNavigatorStaysInertWithoutErrors) {
  Face face;  // the bare face: no UI, no scene manager set on the navigator
  face.h.Step(3);
  EXPECT_FALSE(face.h.log().HasLevel(gz::LogLevel::Error)) << face.h.log().Text();
  // A wired navigator reports 0 after its first Step. Still reading 1 after three Steps shows that
  // the start did not open makeup here.
  EXPECT_EQ(face.navigator->ActualWorkshop, 1);
}

// ---- Swipe --------------------------------------------------------------------------------------

struct SwipeCase {
  const char* name;
  int from_workshop;
  gz::Vec2 move;  // pixels on the 720-wide screen; the threshold is 0.2 x 720 = 144
  int expected;
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

// Each case opens its workshop, drags once and lets everything settle. A move of 180 left and 36
// up passes 144 px and goes on to the next workshop; 137 falls short; 151 is long enough but rises
// 158, more than it goes sideways, so it snaps back. At makeup and pose there is no neighbour on
// the side the drag asks for.
TEST_P(Swipe, ChangesWorkshopOnlyPastTheThresholdAndMostlySideways) {
  const SwipeCase& c = GetParam();
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(c.from_workshop);
  w.Settle();
  // Starting at mid-width also keeps the longest moves on the screen: 360 - 250 = 110 and 360 +
  // 250 = 610.
  const gz::Vec2 from{360, 150};  // low on the screen, clear of every handle
  w.face.h.Drag(0, from, from + c.move, 8);
  w.Settle();
  EXPECT_EQ(w.nav->ActualWorkshop, c.expected);
  // A refused swipe has to bring the backdrop back as well as keep the index, so the position is
  // checked in every case.
  EXPECT_NEAR(w.backdrop->transform().position().x, kDestinations[c.expected], 1e-4f);
  // A zero OriginPos means that no swipe is being followed; a value left over here would carry
  // into the next touch.
  EXPECT_EQ(w.nav->OriginPos, gz::Vec3::Zero());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Swipe,
    ::testing::Values(SwipeCase{"LongLeftGoesOn", 0, {-180, 36}, 1},
                      SwipeCase{"ShortLeftSnapsBack", 0, {-137, 0}, 0},
                      SwipeCase{"SteepDiagonalSnapsBack", 0, {-151, 158}, 0},
                      SwipeCase{"RightAtMakeupDoesNothing", 0, {250, 0}, 0},
                      SwipeCase{"LeftAtPoseDoesNothing", 3, {-250, 0}, 3},
                      SwipeCase{"LongRightGoesBack", 2, {200, -20}, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Swipe, TheBackdropFollowsTowardsTheNextWorkshopWhileHeld) {
  Workshop w;
  w.face.h.Step();
  w.Settle();
  // The press gets a frame of its own, so the swipe's origin is taken at x = 500 before the finger
  // moves.
  w.face.h.TouchBegin(0, {500, 150});
  w.face.h.Step();
  w.face.h.TouchMove(0, {356, 150});  // 144 px: 0.2 x (2 - 6) x 144 / 720 x 0.5 = -0.08
  w.face.h.Step();
  EXPECT_NEAR(w.backdrop->transform().position().x, kDestinations[0] - 0.08f, 1e-4f);
  // The finger lifts exactly 144 px from where it began, and the backdrop is expected back at 6.0:
  // a swipe has to go past the threshold, not just reach it.
  w.face.h.TouchEnd(0, {356, 150});
  w.Settle();
  EXPECT_NEAR(w.backdrop->transform().position().x, kDestinations[0], 1e-4f);
}

TEST(Swipe, AHandleDragOwnsTheFingerUntilItIsLifted) {
  Workshop w;
  w.face.h.Step();
  // The drag needs the grimace workshop, where canModify is set; elsewhere the nose could not be
  // taken.
  w.nav->GoToWorkShop(1);
  w.Settle();
  const gz::Vec2 nose = w.face.Screen(*w.face.nose);
  w.face.h.TouchBegin(0, nose);
  w.face.h.Step();
  EXPECT_TRUE(w.nav->B_StopSwipe);
  // Eight moves of 40 px add up to 320 px to the left, over twice the swipe threshold. Without the
  // handle's claim on the finger this would open workshop 2.
  for (int i = 1; i <= 8; ++i) {
    w.face.h.TouchMove(0, nose - gz::Vec2{40.0f * i, 0});
    w.face.h.Step();
    // Checked on every frame, since an origin recorded in the middle of the drag could be cleared
    // again by the release.
    EXPECT_EQ(w.nav->OriginPos, gz::Vec3::Zero());
  }
  w.face.h.TouchEnd(0, nose - gz::Vec2{320, 0});
  // The claim is given up in the frame that handles the release, so B_StopSwipe is read after this
  // Step.
  w.face.h.Step();
  EXPECT_FALSE(w.nav->B_StopSwipe);
  w.Settle();
  EXPECT_EQ(w.nav->ActualWorkshop, 1);
}

TEST(Swipe, ASecondSwipeDuringTheSlideIsIgnored) {
  Workshop w;
  w.face.h.Step();
  w.Settle();
  // There is no Settle after this drag, so the next one begins while the backdrop is still moving.
  w.face.h.Drag(0, {600, 150}, {300, 150}, 4);
  EXPECT_EQ(w.nav->ActualWorkshop, 1);
  w.face.h.Drag(0, {600, 150}, {300, 150}, 4);  // still sliding: B_CanSwipe is clear
  w.Settle();
  // If both drags had counted, the index would be 2.
  EXPECT_EQ(w.nav->ActualWorkshop, 1);
}

// ---- Arrows, markers, workshops -----------------------------------------------------------------

TEST(Arrows, StopAtBothEndsAndHideThere) {
  Workshop w;
  w.face.h.Step();
  // Called directly because the previous arrow is hidden at makeup. The index must stop at 0 and
  // not go to -1.
  w.nav->PreviousWorkshop();
  EXPECT_EQ(w.nav->ActualWorkshop, 0);
  // The repeated 3 is a press made at the last workshop, which has to leave the index where it is.
  for (int expected : {1, 2, 3, 3}) {
    w.nav->NextWorkShopButton->Press();
    w.Settle();
    EXPECT_EQ(w.nav->ActualWorkshop, expected);
  }
  EXPECT_FALSE(w.nav->NextWorkShopButton->gameObject().activeSelf());
  EXPECT_TRUE(w.nav->PreviousWorkShopButton->gameObject().activeSelf());
  for (int expected : {2, 1, 0}) {
    w.nav->PreviousWorkShopButton->Press();
    w.Settle();
    EXPECT_EQ(w.nav->ActualWorkshop, expected);
  }
  EXPECT_FALSE(w.nav->PreviousWorkShopButton->gameObject().activeSelf());
  EXPECT_TRUE(w.nav->NextWorkShopButton->gameObject().activeSelf());
}

TEST(Markers, OnlyTheOpenWorkshopsMarkerIsLitAndFull) {
  Workshop w;
  w.face.h.Step();
  // No Step follows, so the colours and scales below must be set within the call and cannot be
  // left to a tween.
  w.nav->GoToWorkShop(2);
  for (int i = 0; i < 4; ++i) {
    const gz::UiImage& marker = *w.nav->List_Im_ScreenMarkers[static_cast<size_t>(i)];
    EXPECT_EQ(marker.color, i == 2 ? w.nav->C_ActivatedSMColor : w.nav->C_DesactivatedSMColor) << i;
    const gz::Vec3 scale = i == 2 ? gz::Vec3{1, 1, 1} : gz::Vec3{0.5f, 0.5f, 0.5f};
    EXPECT_EQ(marker.transform().localScale(), scale) << i;
  }
}

TEST(Workshops, OnlyTheGrimaceWorkshopAllowsManipulation) {
  Workshop w;
  w.face.h.Step();
  // The order enters grimace twice from makeup and leaves it once for hair and once for pose, so
  // the flag has to be set and cleared more than once. It also jumps between workshops that are
  // not neighbours, as in 3 to 0 and 1 to 3.
  for (int workshop : {1, 2, 3, 0, 1, 3}) {
    w.nav->GoToWorkShop(workshop);
    w.Settle();
    EXPECT_EQ(w.nav->ActualWorkshop, workshop);
    EXPECT_EQ(w.manager->canModify, workshop == 1) << workshop;
  }
}

TEST(Workshops, AReopenedWorkshopsToolsComeBackAndStayActive) {
  Workshop w;
  w.face.h.Step();
  w.Settle();
  const gz::Vec2 rest = w.nav->RT_Makeup_Lamp->anchoredPosition();
  w.nav->GoToWorkShop(1);
  w.face.h.StepSeconds(w.nav->AnimationTime * 0.5f);  // the lamp is on its way out
  w.nav->GoToWorkShop(0);
  w.Settle();
  // Settle runs past the moment when the interrupted closing would have ended. That closing must
  // neither switch the reopened lamp off nor leave it away from its rest position.
  EXPECT_TRUE(w.nav->RT_Makeup_Lamp->gameObject().activeSelf());
  EXPECT_EQ(w.nav->RT_Makeup_Lamp->anchoredPosition(), rest);
}

TEST(Workshops, AnIndexOutsideTheFourIsRefusedAndLogged) {
  Workshop w;
  w.face.h.Step();
  // The valid indices are 0 to 3, so 4 is the first one past the end. The refusal must leave the
  // open workshop as it was.
  w.nav->GoToWorkShop(4);
  EXPECT_EQ(w.nav->ActualWorkshop, 0);
  EXPECT_TRUE(w.face.h.log().Contains("GoToWorkShop(4): no such workshop"));
}

// ---- Rate prompt and permissions ----------------------------------------------------------------

TEST(RatePrompt, OpensAtTheTenthChangeThenAfterFifteenMoreOnceDeclined) {
  // The counter lives in DataManager's static values and outlasts a Workshop, so it is reset here
  // and again at the end to keep this test and its neighbours apart.
  DataManager::RestoreLaunchValues();
  Workshop w;
  w.face.h.Step();
  gz::GameObject& prompt = *w.manager->Sc_RateUs->Panel;
  for (int i = 1; i <= 9; ++i) w.nav->GoToWorkShop(w.nav->ActualWorkshop);  // still counts
  EXPECT_FALSE(prompt.activeSelf());
  // The tenth call, after nine that reopened the current workshop, opens the panel at once,
  // without a Step.
  w.nav->GoToWorkShop(1);
  EXPECT_TRUE(prompt.activeSelf());
  // The test hides the panel by hand, so the eleventh change shows that passing ten does not
  // reopen it each time.
  prompt.SetActive(false);
  w.nav->GoToWorkShop(2);
  EXPECT_FALSE(prompt.activeSelf());
  // A 5 puts the prompt off: the wait grows from 10 to 15, counted from here, so 14 changes stay
  // quiet and the next one opens it.
  w.nav->OnAppRated(5);
  for (int i = 1; i <= 14; ++i) w.nav->GoToWorkShop(w.nav->ActualWorkshop);
  EXPECT_FALSE(prompt.activeSelf());
  w.nav->GoToWorkShop(w.nav->ActualWorkshop);
  EXPECT_TRUE(prompt.activeSelf());
  // A 3 counts as a rating and ends the prompting; the 40 changes that follow are far more than
  // the fifteen of the last wait.
  w.nav->OnAppRated(3);
  prompt.SetActive(false);
  for (int i = 1; i <= 40; ++i) w.nav->GoToWorkShop(w.nav->ActualWorkshop);
  EXPECT_FALSE(prompt.activeSelf());
  DataManager::RestoreLaunchValues();
}

TEST(PermissionButton, ShowsOnlyWhenBothPermissionsAreRefused) {
  gz::FakeServices fakes;
  // Declared before the workshop and so destroyed after it: the fakes stay in place for the
  // navigator's whole life.
  gz::ScopedServices scope(fakes.Registry());
  Workshop w;
  w.face.h.Step();
  gz::GameObject& button = w.nav->hideButtonPictureCamera->gameObject();
  EXPECT_TRUE(button.activeSelf());
  // Granting the camera alone is enough to hide the button, although the other permission is still
  // refused.
  fakes.permissions.granted.insert(gz::kPermissionCamera);
  w.face.h.Step();
  EXPECT_FALSE(button.activeSelf());
  w.nav->B_CanSwipe = false;  // the check runs whatever the navigation state
  fakes.permissions.granted.clear();
  w.face.h.Step();
  EXPECT_TRUE(button.activeSelf());
  button.GetComponent<gz::Button>()->Press();
  EXPECT_TRUE(w.nav->autorizationVerificationPanel->gameObject().activeSelf());
}

}  // namespace
}  // namespace grimzel::test
