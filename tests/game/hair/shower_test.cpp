// The shower: grabbing it near its middle, following the finger between its heights, the water
// and its wash spheres, letting go, pressing again, and closing the workshop while it runs.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/physics/rigidbody.h"
#include "tests/game/hair/hair_fixture.h"

namespace grimzel::test {
namespace {

constexpr float kHeight = 1280.0f;

gz::ParticleSystem& Jet(HairWorkshop& w) { return *w.w.nav->List_Ps_ShowerFxs.at(0); }

int SpheresOut(HairWorkshop& w) {
  int n = 0;
  for (gz::Transform* c : w.w.nav->T_WashSphereContainer->children())
    for (gz::Transform* s : c->children()) n += s->gameObject().activeSelf() ? 1 : 0;
  return n;
}

TEST(Shower, APressWithinAHundredPixelsOfTheGrabStartsIt) {
  for (const float off : {101.0f, 100.0f}) {
    HairWorkshop w;
    w.h().TouchBegin(0, w.ShowerGrab() + gz::Vec2{off, 0});
    w.h().Step();
    EXPECT_EQ(w.w.nav->showerStarted(), off <= 100.0f) << off;
    EXPECT_EQ(Jet(w).IsPlaying(), off <= 100.0f);
    EXPECT_EQ(w.w.manager->Sc_EyeController->EyesClosed, off <= 100.0f);
  }
}

TEST(Shower, TheGrabFollowsTheFingerBetweenItsHeightsAndNeverSideways) {
  HairWorkshop w;
  const gz::Vec2 grab = w.ShowerGrab();
  w.h().TouchBegin(0, grab);
  w.h().Step();
  struct Case {
    float y, expected;
  } cases[] = {{0.0f, w.w.nav->ShowerMinHeight * kHeight},
               {kHeight, w.w.nav->ShowerMaxHeight * kHeight},
               {0.5f * kHeight, 0.5f * kHeight}};
  for (const Case& c : cases) {
    w.h().TouchMove(0, {grab.x, c.y});
    w.h().Step(2);
    EXPECT_NEAR(w.ShowerGrab().y, c.expected, 1.0f) << c.y;
    EXPECT_NEAR(w.ShowerGrab().x, grab.x, 0.01f);
  }
  // 150 pixels right of the grab: half a swing, and the swing back starts from there.
  w.h().TouchMove(0, {grab.x + 150.0f, 0.5f * kHeight});
  w.h().Step(2);
  EXPECT_NEAR(w.w.nav->Animator_Hair_Shower->GetFloat("Blend"), 0.5f, 1e-3f);
  w.h().TouchEnd(0, {grab.x + 150.0f, 0.5f * kHeight});
  w.h().Step();
  EXPECT_FALSE(w.w.nav->showerStarted());
  EXPECT_NEAR(w.w.nav->F_ShowerBlend, 0.5f, 0.05f);
}

TEST(Shower, OneWashSpherePerFourStepsEachBackInThePoolASecondLater) {
  HairWorkshop w;
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step(2);  // the press frame runs two steps: one at once, one after the frame is drawn
  EXPECT_EQ(SpheresOut(w), 0);
  w.h().Step();
  EXPECT_EQ(SpheresOut(w), 1) << "the first on the fourth step";
  w.h().Step(56);  // 60 steps: 15 spheres, the first ones going back as they turn a second old
  EXPECT_GE(SpheresOut(w), 14);
  EXPECT_LE(SpheresOut(w), 16);
  w.h().TouchEnd(0, w.ShowerGrab());
  w.h().Step();
  w.h().StepSeconds(1.1f);
  EXPECT_EQ(SpheresOut(w), 0);
  // The pool was made once and stays that size.
  int made = 0;
  for (gz::Transform* c : w.w.nav->T_WashSphereContainer->children()) made += c->childCount();
  EXPECT_EQ(made, 32);
}

TEST(Shower, AWashSpherePopsTheBubbleItMeets) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  gz::GameObject* target = w.Bubbles().back();
  // The jet made to start on the bubble and throw nothing forward.
  Jet(w).gameObject().GetComponent<ShowerNozzle>()->SetEnabled(false);
  w.w.nav->T_ActualWashSphere->SetPosition(target->transform().position());
  w.w.nav->F_ShowerForce = 0.0f;
  w.w.nav->Template_WashSphere->GetComponent<gz::Rigidbody>()->useGravity = false;
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step(6);
  EXPECT_TRUE(w.Popping(*target));
  EXPECT_TRUE(w.w.nav->B_StopSwipe);
}

TEST(Shower, LettingGoThinsTheWaterOverASecondThenStopsAndOpensTheEyes) {
  HairWorkshop w;
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step(10);
  EXPECT_FLOAT_EQ(Jet(w).emissionRate(), static_cast<float>(w.w.nav->List_I_MaxParticleNumber[0]));
  w.h().TouchEnd(0, w.ShowerGrab());
  w.h().Step();
  w.h().StepSeconds(0.5f);
  const float half = Jet(w).emissionRate() / static_cast<float>(w.w.nav->List_I_MaxParticleNumber[0]);
  EXPECT_NEAR(half, 0.5f, 0.05f);
  EXPECT_TRUE(w.w.manager->Sc_EyeController->EyesClosed);
  w.h().StepSeconds(0.55f);
  EXPECT_FALSE(Jet(w).IsPlaying());
  EXPECT_LT(Jet(w).emissionRate(), 0.05f * static_cast<float>(w.w.nav->List_I_MaxParticleNumber[0]));
  EXPECT_TRUE(w.w.manager->Sc_EyeController->EyesClosed) << "the 0.75 s wait";
  w.h().StepSeconds(0.8f);
  EXPECT_FALSE(w.w.manager->Sc_EyeController->EyesClosed);
}

TEST(Shower, PressingAgainDuringTheSwingBackBringsTheWaterBackAtOnceEyesStillClosed) {
  HairWorkshop w;
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step(5);
  w.h().TouchEnd(0, w.ShowerGrab());
  w.h().Step();
  w.h().StepSeconds(0.5f);
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step();
  EXPECT_TRUE(w.w.nav->showerStarted());
  EXPECT_FLOAT_EQ(Jet(w).emissionRate(), static_cast<float>(w.w.nav->List_I_MaxParticleNumber[0]));
  w.h().StepSeconds(2.0f);  // the abandoned release never ends the water nor opens the eyes
  EXPECT_TRUE(Jet(w).IsPlaying());
  EXPECT_TRUE(w.w.manager->Sc_EyeController->EyesClosed);
}

TEST(Shower, ClosingTheHairWorkshopMidShowerLetsItGo) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  w.h().TouchBegin(0, w.ShowerGrab());
  w.h().Step(10);
  w.w.nav->NextWorkshop();  // a second finger on the arrow
  w.h().Step();
  EXPECT_FALSE(w.w.nav->showerStarted());
  EXPECT_TRUE(w.Bubbles().empty());
  w.h().StepSeconds(2.0f);
  EXPECT_FALSE(Jet(w).IsPlaying());
  EXPECT_FALSE(w.w.manager->Sc_EyeController->EyesClosed);
  EXPECT_EQ(w.w.nav->ActualWorkshop, 3);
  EXPECT_FALSE(w.h().log().HasLevel(gz::LogLevel::Error)) << w.h().log().Text();
}

}  // namespace
}  // namespace grimzel::test
