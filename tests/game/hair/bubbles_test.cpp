// Shampoo: each bottle dyes the hair and tints the foam; the foam's bubbles come from a pool that
// never grows and sit on the zones; a finger pops exactly the bubble under it; the last bubble
// going brings the clean reaction once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/models/bubble_model.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/media/material.h"
#include "engine/physics/collider.h"
#include "tests/game/hair/hair_fixture.h"

namespace grimzel::test {
namespace {

// One workshop serves the whole loop, so from the second name on each bottle is pressed over the
// hair and foam the previous one left. The index i ties three tables together: a name, its dye
// material and its entry in List_C_Bottles must share a position.
TEST(Bottles, EachDyesTheHairAQuarterSecondLaterAndTintsItsFoamAndSplash) {
  HairWorkshop w;
  const HairSystemScript& hair = *w.hair;
  for (int i = 0; i < static_cast<int>(HairSystemScript::kColourNames.size()); ++i) {
    const std::string name = HairSystemScript::kColourNames[static_cast<size_t>(i)];
    SCOPED_TRACE(name);
    const std::shared_ptr<gz::Material> before = hair.CurrentHairMaterial();
    w.Bottle(name);
    w.h().Step();
    EXPECT_EQ(hair.CurrentHairMaterial(), before) << "the dye waits for the foam";
    // With the step above this passes the quarter second of the dye's delay, but not the time Grow
    // allows for full size, so only the foam's presence and tint are checked.
    w.h().StepSeconds(0.3f);
    ASSERT_NE(hair.HairMaterial(i), nullptr);
    EXPECT_EQ(hair.CurrentHairMaterial(), hair.HairMaterial(i));
    EXPECT_EQ(hair.M_BottleFx->GetColor("_TintColor"), hair.List_C_Bottles.at(static_cast<size_t>(i)));
    const std::vector<gz::GameObject*> bubbles = w.Bubbles();
    ASSERT_FALSE(bubbles.empty());
    const gz::Color tint =
        bubbles.front()->GetComponent<gz::Renderer>()->material()->GetColor("_TintColor");
    EXPECT_EQ(tint, hair.BubbleColor);
    EXPECT_TRUE(hair.B_NeedShower);
  }
  // Every dye is a material of its own.
  std::set<gz::Material*> distinct;
  // The set holds raw pointers, so two names sharing one material would leave fewer than 11
  // entries.
  for (int i = 0; i < 11; ++i) distinct.insert(hair.HairMaterial(i).get());
  EXPECT_EQ(distinct.size(), 11u);
}

TEST(Bottles, ANameOutsideTheTableFoamsButChangesNeitherHairNorSplash) {
  HairWorkshop w;
  w.Bottle("blue");
  w.Grow();
  const std::shared_ptr<gz::Material> dyed = w.hair->CurrentHairMaterial();
  const gz::Color splash = w.hair->M_BottleFx->GetColor("_TintColor");
  // SpawnBubles is called directly because Bottle looks for a button of that name and fails the
  // test when there is none.
  w.hair->SpawnBubles("green");
  w.Grow();
  EXPECT_EQ(w.hair->CurrentHairMaterial(), dyed);
  EXPECT_EQ(w.hair->M_BottleFx->GetColor("_TintColor"), splash);
  // Two zones of 13. The blue foam has gone back first; had it stayed, the count would be above
  // 26.
  EXPECT_EQ(w.Bubbles().size(), 26u);
}

TEST(Bottles, WithNoZonesOnlyTheSplashAndTheCharacterReact) {
  HairWorkshop w;
  // The fixture's constructor has already added its two zones, so they are taken away before the
  // bottle is pressed.
  w.hair->Zones.clear();
  const std::shared_ptr<gz::Material> before = w.hair->CurrentHairMaterial();
  w.Bottle("blue");
  w.Grow();
  EXPECT_TRUE(w.Bubbles().empty());
  EXPECT_EQ(w.hair->CurrentHairMaterial(), before);
  EXPECT_FALSE(w.hair->B_NeedShower);
  EXPECT_EQ(w.hair->M_BottleFx->GetColor("_TintColor"), w.hair->List_C_Bottles.at(2));
}

TEST(Foam, ThirteenBubblesSitOnEachZoneAtItsPointsAndGrowToTheirSize) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  const std::vector<gz::GameObject*> bubbles = w.Bubbles();
  ASSERT_EQ(bubbles.size(), 26u);
  // Each zone's points, the lower corners twice.
  for (const gz::Ref<gz::Transform>& zone : w.hair->Zones) {
    // A multiset, because the two bubbles on a lower corner have equal keys and a set would merge
    // them: 13 bubbles on 11 different points.
    std::multiset<std::pair<float, float>> seen;
    for (gz::GameObject* b : bubbles) {
      const gz::Vec3 local = zone->InverseTransformPoint(b->transform().position());
      // Skips the other zone's bubbles. The centres are 2.8 apart at scale 2, which is 1.4 in
      // local units, so the neighbour's nearest edge is at 0.9, while this zone's own points end
      // at 0.5.
      if (std::fabs(local.x) > 0.51f || std::fabs(local.y) > 0.51f) continue;
      EXPECT_NEAR(local.z, 0.0f, 1e-4f);
      // Snapping to quarters makes the floats exact keys for the counts below: 0.49 x 4 = 1.96
      // rounds to 2 and gives 0.5.
      seen.insert({std::round(local.x * 4) / 4, std::round(local.y * 4) / 4});
    }
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(seen.count({-0.5f, -0.5f}), 2u);
    EXPECT_EQ(seen.count({0.5f, -0.5f}), 2u);
    EXPECT_EQ(seen.count({0.0f, 0.0f}), 1u);
  }
  for (gz::GameObject* b : bubbles) {
    // The zones only give the positions; the bubbles hang under the head itself, which is why its
    // child count rises by 26 below.
    EXPECT_EQ(b->parent(), w.head);
    const gz::Vec3 s = b->transform().localScale();
    EXPECT_GE(s.x, 0.15f - 1e-4f);
    EXPECT_LE(s.x, 0.2f + 1e-4f);
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
  }
  EXPECT_EQ(w.head->transform().childCount(), w.hair->I_InitialHeadChildren + 26);
}

TEST(Foam, ThePoolNeverGrowsAndASecondBottleReusesItsBubblesAtOnce) {
  HairWorkshop w;
  // Room for three zones' worth, 39. The fixture's two zones use 26, which leaves 13 spare.
  EXPECT_EQ(w.hair->objectPool.size(), 13 * 3);
  w.Bottle("pink");
  w.Grow();
  const std::vector<gz::GameObject*> first = w.Bubbles();
  w.Bottle("blue");
  w.h().Step();
  const std::vector<gz::GameObject*> second = w.Bubbles();
  EXPECT_EQ(second.size(), 26u) << "the old foam went at once, the new one came";
  for (gz::GameObject* b : second) {
    EXPECT_FALSE(w.Popping(*b)) << "replaced, not popped";
    EXPECT_NE(std::find(first.begin(), first.end(), b), first.end()) << "the same objects, reused";
  }
  // Takes 5 of the 13 spare bubbles, 26 + 5 = 31, so 8 remain for the 20 requests below and 12 of
  // those get nothing.
  for (int i = 0; i < 5; ++i) w.hair->SpawnBubble({});
  EXPECT_EQ(w.hair->objectPool.size(), 39);
  EXPECT_EQ(w.Bubbles().size(), 31u);
  for (int i = 0; i < 20; ++i) w.hair->SpawnBubble({});  // more than the spare: skipped
  EXPECT_EQ(w.hair->objectPool.size(), 39);
  EXPECT_EQ(w.Bubbles().size(), 39u);
}

TEST(Foam, ClosingTheWorkshopTakesEveryBubbleBackWithoutPopping) {
  HairWorkshop w;
  w.Bottle("pink");
  w.h().StepSeconds(0.3f);  // some still growing
  // The fixture opened workshop 2, so going to 3 closes the hair workshop while bubbles are still
  // growing.
  w.w.nav->GoToWorkShop(3);
  w.h().Step();
  EXPECT_TRUE(w.Bubbles().empty());
  EXPECT_EQ(w.head->transform().childCount(), w.hair->I_InitialHeadChildren);
  std::vector<float> scales;
  // Sizes are read after the bubbles are back in the pool. A tween still running would change them
  // while the workshop settles, so the comparison below is exact.
  for (const gz::Ref<gz::GameObject>& b : w.hair->objectPool.objects()) scales.push_back(b->transform().localScale().x);
  w.w.Settle();
  for (size_t i = 0; i < scales.size(); ++i)
    EXPECT_EQ(w.hair->objectPool.objects()[i]->transform().localScale().x, scales[i])
        << "no tween went on growing a pooled bubble";
}

// ---- The finger ----------------------------------------------------------------------------

TEST(Finger, PopsExactlyTheBubbleUnderItAndOwnsTheFinger) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  const std::vector<gz::GameObject*> bubbles = w.Bubbles();
  gz::GameObject* target = bubbles.back();  // the last of a zone: its middle
  w.h().TouchBegin(0, w.w.face.Screen(*target));
  w.h().Step(2);
  // Popping reads the bubble's collider, which is switched off as soon as the pop starts, so this
  // holds well before the bubble disappears.
  for (gz::GameObject* b : bubbles) EXPECT_EQ(w.Popping(*b), b == target);
  EXPECT_TRUE(w.w.nav->B_StopSwipe);
  // Long enough for the pop to end: only then is the bubble inactive, off the head and back under
  // the pool's root.
  w.h().StepSeconds(1.1f);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(target->parent(), w.hair->objectPool.root());
  EXPECT_EQ(w.Bubbles().size(), 25u);
  w.h().TouchEnd(0, w.w.face.Screen(*target));
  w.h().Step();
  EXPECT_FALSE(w.w.nav->B_StopSwipe) << "the release gives the finger back";
}

TEST(Finger, ABurstOfPopsInOneFrameSoundsAtMostTwice) {
  HairWorkshop w;
  // Gives the pop event a sound 0.2 s long, so that IsPlaying can tell which emitters were
  // started.
  w.h().world().GetSystem<gz::AudioSystem>().Engine().Bank().Add(
      {.path = std::string(models::kBubblePopEvent), .layers = {{.length = 0.2f}}});
  w.Bottle("pink");
  w.Grow();
  const std::vector<gz::GameObject*> bubbles = w.Bubbles();
  gz::Collider& finger = *w.hair->WhashSphereCollider;
  // The trigger is called by hand with no step in between, so all 26 pops fall in the same frame
  // and share its limit on voices.
  for (gz::GameObject* b : bubbles) b->GetComponent<BubbleScript>()->OnTriggerEnter(finger);
  int sounding = 0;
  for (gz::GameObject* b : bubbles) sounding += b->GetComponent<gz::SoundEventEmitter>()->IsPlaying() ? 1 : 0;
  EXPECT_EQ(sounding, HairSystemScript::kPopVoicesPerFrame);
  w.h().Step();
  // The last bubble must have been one of the silent ones, otherwise the check after its second
  // trigger would prove nothing.
  ASSERT_FALSE(bubbles.back()->GetComponent<gz::SoundEventEmitter>()->IsPlaying());
  bubbles.back()->GetComponent<BubbleScript>()->OnTriggerEnter(finger);  // a new frame, a new pop
  EXPECT_TRUE(bubbles.back()->GetComponent<gz::SoundEventEmitter>()->IsPlaying());
}

TEST(Finger, PopsNothingOutsideTheHairWorkshop) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  gz::GameObject* target = w.Bubbles().back();
  const gz::Vec2 at = w.w.face.Screen(*target);
  // The field is set directly because GoToWorkShop would close the hair workshop and take the foam
  // back, leaving no bubble to touch.
  w.w.nav->ActualWorkshop = 1;  // as if the grimace workshop were open, the foam left on
  w.h().TouchBegin(0, at);
  w.h().Step(3);
  EXPECT_FALSE(w.Popping(*target));
}

// ---- Clean ----------------------------------------------------------------------------------

struct CleanCase {
  const char* name;
  bool eyes_closed;  // when the last bubble goes
  bool shower_held;
  // Whether the sparkle is expected; B_NeedShower must end up the opposite, since the reaction is
  // what clears it.
  bool reaction;
};

class Clean : public ::testing::TestWithParam<CleanCase> {};

// Pops all the foam at once with the eyes and shower set as the case says, then looks at the
// sparkle and at B_NeedShower. Closed eyes alone, as in a blink, must not hold the reaction back;
// a held shower must.
TEST_P(Clean, TheLastBubbleGoingPlaysTheReactionOnceUnlessTheShowerHoldsTheEyes) {
  const CleanCase c = GetParam();
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  w.w.manager->Sc_EyeController->EyesClosed = c.eyes_closed;
  if (c.shower_held) w.w.nav->ShowerInitialized();
  // Set again after ShowerInitialized, which closes the eyes itself, so the case's value is the
  // one in force when the bubbles go.
  w.w.manager->Sc_EyeController->EyesClosed = c.eyes_closed;
  // Bubbles returns a list of its own, so bubbles leaving the foam do not disturb the loop.
  for (gz::GameObject* b : w.Bubbles()) b->GetComponent<BubbleScript>()->LauchDestruction({});
  w.h().StepSeconds(1.1f);
  EXPECT_TRUE(w.Bubbles().empty());
  EXPECT_EQ(w.sparkle->IsPlaying(), c.reaction);
  EXPECT_EQ(w.hair->B_NeedShower, !c.reaction);
  // Once per shampooing: another check finds nothing to celebrate.
  w.sparkle->Stop();
  w.w.nav->CheckCleaningReaction();
  // Only the cases that had their reaction are held to silence here; in the shower case
  // B_NeedShower is still set and the condition is false either way.
  EXPECT_FALSE(w.sparkle->IsPlaying() && c.reaction);
}

// The last argument names each instance after its case, so a failure shows EyesOpen or
// DuringABlink instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, Clean,
                         ::testing::Values(CleanCase{"EyesOpen", false, false, true},
                                           CleanCase{"DuringABlink", true, false, true},
                                           CleanCase{"DuringTheShower", true, true, false}),
                         [](const ::testing::TestParamInfo<CleanCase>& p) { return std::string(p.param.name); });

TEST(Clean, BubblesLeftWhenTheWaterStopsReopenTheEyesWithoutAReaction) {
  HairWorkshop w;
  w.Bottle("pink");
  w.Grow();
  w.w.nav->ShowerInitialized();
  w.h().Step();
  EXPECT_TRUE(w.w.manager->Sc_EyeController->EyesClosed);
  // The shower was started by a direct call, with no finger down. This touch on an empty spot
  // supplies the release that ends it.
  w.h().TouchBegin(0, w.w.face.EmptySpot());
  w.h().Step();
  w.h().TouchEnd(0, w.w.face.EmptySpot());
  // Covers the second in which the water thins and the 0.75 s wait before the eyes open, 1.75 s
  // together.
  w.h().StepSeconds(2.0f);
  EXPECT_FALSE(w.w.nav->showerStarted());
  EXPECT_FALSE(w.w.manager->Sc_EyeController->EyesClosed);
  EXPECT_FALSE(w.sparkle->IsPlaying());
  // With foam left over the hair still counts as unwashed, so a later shower can still earn the
  // reaction.
  EXPECT_TRUE(w.hair->B_NeedShower);
}

}  // namespace
}  // namespace grimzel::test
