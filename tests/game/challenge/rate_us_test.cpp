// The rate prompt (its counter, a decline, a star and the parental gate before the store page),
// a 3D object acting as a button, and the social start-up.

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "game/app/data_manager.h"
#include "game/workshop/physical_collider_to_button.h"
#include "game/workshop/rate_us.h"
#include "game/workshop/social_share.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

// The fakes and their registration are declared before the workshop, so they are in place while it
// is built and outlive it on destruction. Keep that order when adding members.
class RatePrompt : public ::testing::Test {
 protected:
  // The prompt's counters are static and carry over from one test to the next, so they go back to
  // their launch values both here and in the destructor. The workshop takes its first step before
  // the prompt is fetched from the manager.
  RatePrompt() : scope_(fakes.Registry()) {
    DataManager::RestoreLaunchValues();
    w.face.h.Step();
    rate = w.manager->Sc_RateUs.Get();
  }
  ~RatePrompt() override { DataManager::RestoreLaunchValues(); }

  // Workshop changes by the arrows, back and forth between makeup and grimace.
  void Change(int times) {
    // Each pass is one change: from workshop 0 the next arrow, from elsewhere the previous one.
    // Starting at 0, three passes go 0, 1, 0, 1.
    for (int i = 0; i < times; ++i) {
      if (w.nav->ActualWorkshop == 0)
        w.nav->NextWorkshop();
      else
        w.nav->PreviousWorkshop();
    }
  }
  bool Shown() { return rate->Panel->activeSelf(); }
  bool GateShown() { return rate->Gate->activeSelf(); }
  // Starts a hold and lets time pass but does not let go. Call GateHoldEnd afterwards to model the
  // finger lifting; without it the hold is still running when the next step comes.
  void HoldGate(float seconds) {
    rate->GateHoldBegin();
    w.face.h.StepSeconds(seconds);
  }

  gz::FakeServices fakes;
  gz::ScopedServices scope_;
  Workshop w;
  RateUs* rate = nullptr;
};

// The first threshold is ten changes. A decline sets the counter to 0 and the threshold to 15, so
// 14 further changes are one short and the next one opens the prompt. A decline sends no analytics
// event and opens no page.
TEST_F(RatePrompt, OpensAtTheTenthChangeAndADeclineBringsItBackFifteenLater) {
  Change(9);
  EXPECT_FALSE(Shown());
  Change(1);
  EXPECT_TRUE(Shown());
  rate->Close();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(DataManager::swipeCounter, 0);
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 15);
  Change(14);
  EXPECT_FALSE(Shown());
  Change(1);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(fakes.analytics.events.empty());
  EXPECT_TRUE(fakes.url_opener.urls.empty());
}

// A star resets the counter and threshold just as a decline does, so the rated flag is what keeps
// the prompt away. Forty changes would pass the threshold of 15 twice over.
TEST_F(RatePrompt, AStarIsRecordedWithItsCountAndThePromptNeverComesAgain) {
  Change(10);
  rate->StarClicked(4);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(DataManager::appAlreadyRated);
  EXPECT_EQ(DataManager::swipeCounter, 0);
  EXPECT_EQ(DataManager::nbSwipesNeededToVote, 15);
  ASSERT_EQ(fakes.analytics.events.size(), 1u);
  EXPECT_EQ(fakes.analytics.events[0].name, "RateUs");
  EXPECT_EQ(fakes.analytics.events[0].entries, (gz::AnalyticsEntries{{"Stars", 4}}));
  Change(40);
  EXPECT_FALSE(Shown());
}

// The short holds add up to 1.0 + 2.5 + 0.4 = 3.9 seconds, longer than the 3.1 second hold that
// finally opens the page. Time from holds that were let go must therefore not be carried into the
// next one.
TEST_F(RatePrompt, TheStorePageOpensOnlyAfterTheGateIsHeldLongEnough) {
  Change(10);
  rate->StarClicked(5);
  EXPECT_TRUE(GateShown());
  EXPECT_TRUE(fakes.url_opener.urls.empty());
  // A child's quick taps and a hold let go early open nothing.
  for (int i = 0; i < 5; ++i) {
    HoldGate(0.2f);
    rate->GateHoldEnd();
  }
  HoldGate(2.5f);
  rate->GateHoldEnd();
  HoldGate(0.4f);
  EXPECT_TRUE(fakes.url_opener.urls.empty());
  EXPECT_TRUE(GateShown());
  HoldGate(3.1f);
  ASSERT_EQ(fakes.url_opener.urls.size(), 1u);
  // Searching backwards from position 0 can match just at the start of the string, so a result of
  // 0 means the address begins with this prefix.
  EXPECT_EQ(fakes.url_opener.urls[0].rfind("https://", 0), 0u);
  EXPECT_FALSE(GateShown());
  w.face.h.StepSeconds(4.0f);  // a finger still down opens nothing more
  EXPECT_EQ(fakes.url_opener.urls.size(), 1u);
}

// Four seconds is longer than the hold that opens the page in the test above, so it is the closed
// gate that stops it here.
TEST_F(RatePrompt, ClosingTheGateOpensNothing) {
  Change(10);
  rate->StarClicked(1);
  rate->CloseGate();
  HoldGate(4.0f);
  EXPECT_TRUE(fakes.url_opener.urls.empty());
  EXPECT_FALSE(GateShown());
}

// Hiding the panel directly skips the reset done by a decline, so the counter stays at ten and
// climbs to 40. A prompt that opened at or above its threshold would be back on the 11th change.
TEST_F(RatePrompt, WhileLeftOpenTheCounterPassesTheThresholdWithoutReopening) {
  Change(10);
  rate->Panel->SetActive(false);  // as if hidden some other way, without a decline
  Change(30);
  EXPECT_FALSE(Shown());
}

// ---- A 3D object as a button ------------------------------------------------------------------

TEST(ColliderButton, AClickOnTheObjectRunsTheButtonEvenWhenItIsNotInteractable) {
  gz::test::Harness h;
  int clicks = 0;
  gz::Camera* camera = nullptr;
  h.Build([&](gz::Scene& s) {
    gz::GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camera = &cam.AddComponent<gz::Camera>();
    auto& button = s.CreateObject("Target").AddComponent<gz::Button>();
    button.SetInteractable(false);
    button.onClick.AddListener([&clicks] { ++clicks; });
    gz::GameObject& cube = s.CreateObject("Cube");
    cube.transform().SetPosition({0.0f, 0.0f, 5.0f});
    cube.AddComponent<gz::BoxCollider>(gz::Vec3{1.0f, 1.0f, 1.0f});
    cube.AddComponent<PhysicalColliderToButton>().ButtonToInvoke = &button;
  });
  gz::EventSystem::Of(h.world());
  h.Step();
  // The tap point is projected from the cube's own position, so it lands on the cube whatever the
  // camera's view is.
  const gz::Vec3 at = camera->WorldToScreenPoint({0.0f, 0.0f, 5.0f});
  h.Tap({at.x, at.y});
  h.Step(2);
  EXPECT_EQ(clicks, 1);
  h.Tap({5.0f, 5.0f});  // beside the object: nothing
  h.Step(2);
  EXPECT_EQ(clicks, 1);
}

TEST(ColliderButton, TheWorkshopDieStartsAChallenge) {
  Workshop w;
  w.face.h.Step();
  w.nav->GoToWorkShop(1);
  w.Settle();
  gz::GameObject* die = w.face.h.world().Find("ChallengeDie");
  ASSERT_NE(die, nullptr);
  gz::PointerEventData click;
  // The click handler is called directly, so the test does not depend on where the die appears on
  // the screen.
  die->GetComponent<PhysicalColliderToButton>()->OnPointerClick(click);
  w.face.h.Step();
  // The set-up is under way: the face is taken from the child and the UI hidden for the picture.
  EXPECT_FALSE(w.manager->canModify);
  EXPECT_FALSE(w.manager->UI->activeSelf());
}

// ---- The social start-up ------------------------------------------------------------------------

TEST(SocialStartUp, RunsOncePerRunAcrossSceneLoadsAndLeavesOneObject) {
  gz::FakeServices fakes;
  gz::ScopedServices scope(fakes.Registry());
  gz::test::Harness h;
  // The instance is static. One left by an earlier test would make this run look as if the
  // start-up had already happened.
  SocialShare::instance.Reset();
  // Both scenes create their own SocialShare, so the three loads offer three candidates, and the
  // counts of one below show that the later ones step aside.
  auto scene = [](gz::Scene& s) { s.CreateObject("SocialShare").AddComponent<SocialShare>(); };
  h.world().sceneRegistry().Register("A", scene);
  h.world().sceneRegistry().Register("B", scene);
  h.world().LoadScene("A");
  h.Step(2);
  h.world().LoadScene("B");
  h.Step(2);
  h.world().LoadScene("A");
  h.Step(2);
  EXPECT_EQ(fakes.social_sdk.init_calls, 1);
  EXPECT_EQ(fakes.social_sdk.activations, 1);
  EXPECT_EQ(h.world().FindObjectsOfType<SocialShare>(true).size(), 1u);
}

TEST(SocialStartUp, AFailedStartIsLoggedAndNothingIsActivated) {
  gz::FakeServices fakes;
  // The failure has to be set before the scene is built, since the start-up runs with the
  // component.
  fakes.social_sdk.init_succeeds = false;
  gz::ScopedServices scope(fakes.Registry());
  gz::test::Harness h;
  SocialShare::instance.Reset();
  h.Build([](gz::Scene& s) { s.CreateObject("SocialShare").AddComponent<SocialShare>(); });
  h.Step();
  EXPECT_EQ(fakes.social_sdk.activations, 0);
  EXPECT_TRUE(h.log().Contains("social SDK did not start"));
}

}  // namespace
}  // namespace grimzel::test
