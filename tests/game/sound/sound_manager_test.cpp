// The sound facade on the silent device: its two switches, the held-input rule of the
// manipulation sounds, one roller blind at a time, the ambience ramp and its cancellation, the
// sponge's gate, the delayed stop of borrowed emitters, and stopping everything at once.

#include "game/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/media/text_mesh.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "game/app/persistent_objects.h"
#include "game/sound/ligh_sensor.h"
#include "game/sound/sound_event_paths.h"
#include "game/sound/sound_manager_object.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

using Emitter = gz::Ref<gz::SoundEventEmitter> SoundManager::*;

// Checks read the state of the facade's own child emitters, so a test sees what would be heard and
// not merely which call was made. The helpers h and fakes come from AppTest.
class SoundManagerTest : public AppTest {
 protected:
  SoundManagerTest() {
    CreatePersistentObjects(h.world());
    h.Step();  // the facade starts: it copies the switches
    // Taken once as a raw pointer. It stays good because no test of this fixture destroys the
    // persistent objects.
    sm = SoundManager::instance.Get();
  }
  // Takes a pointer to member and dereferences the reference behind it unchecked, so the facade
  // must already have that emitter wired.
  gz::SoundEventEmitter& E(Emitter field) { return *(sm->*field); }
  // The names of the facade's emitters that are playing.
  std::vector<std::string> Playing() {
    std::vector<std::string> out;
    // The names come out in child order, not in the order of playing, and tests compare whole
    // lists, so expected names must follow the children. Each child has to carry an emitter, since
    // the component is used without a check.
    for (gz::Transform* child : sm->transform().children())
      if (child->gameObject().GetComponent<gz::SoundEventEmitter>()->IsPlaying())
        out.push_back(child->gameObject().name);
    return out;
  }
  // Leaves the finger down on purpose: no end is sent, so the touch counts as held until a test
  // calls TouchEnd.
  void HoldTouch() {
    h.TouchBegin(0, {360, 640});
    h.Step();
  }

  SoundManager* sm = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SoundManagerTest, StartsWithTheStoredSwitches) {
  EXPECT_TRUE(sm->FXOn);
  EXPECT_TRUE(sm->MusicOn);
  EXPECT_EQ(sm->PaintEvent, sound_events::kPaint);
  EXPECT_EQ(sm->EraseEvent, sound_events::kErase);
  EXPECT_EQ(sm->transform().childCount(), 27);  // one emitter per sound
}

TEST_F(SoundManagerTest, WithEffectsOffOnlyTheSpongeSplashSoundsAndStopsStillStop) {
  // Without a held touch the ear sound below would stay silent and the list of three would not
  // match.
  HoldTouch();
  sm->PlayLight();
  sm->PlayShowerSound();
  sm->PlayManipulationSound(0);
  ASSERT_EQ(Playing(), (Names{"LightEmitter", "ShowerEmitter", "EarEmitter"}));

  // This changes the facade's own copy of the switch, taken at its start. The three sounds already
  // playing must go on.
  sm->FXOn = false;
  // The last entry is tried with the touch still held, so only the switch can be what silences it.
  const std::function<void()> gated[] = {
      [&] { sm->PlayStoreSound(0.5f); },   [&] { sm->PlayHomeOption(); },
      [&] { sm->PlayHomeCheckBox(); },     [&] { sm->PlayCharacterSelection(); },
      [&] { sm->PlayDeleteSticker(); },    [&] { sm->PlayStickerPut(); },
      [&] { sm->PlayStickerGrab(); },      [&] { sm->PlayStickerEmote(); },
      [&] { sm->PlayTextColor(); },        [&] { sm->PlayReset(); },
      [&] { sm->StartAmbiance(); },        [&] { sm->PlayBackgroundOneShot(2); },
      [&] { sm->PlaySpongeSound(); },      [&] { sm->PlaySmallBrushSound(); },
      [&] { sm->PlayMediumBrushSound(); }, [&] { sm->PlayBigBrushSound(); },
      [&] { sm->BasicButtonPlay(); },      [&] { sm->PlayManipulationSound(2); },
  };
  for (const auto& play : gated) play();
  sm->PlaySpongeSplash();
  EXPECT_EQ(Playing(),
            (Names{"LightEmitter", "ShowerEmitter", "EarEmitter", "SpongeSplashEmitter"}));
  // With effects off, PlaySpongeSound must leave the gate alone too, not just skip the play.
  EXPECT_FLOAT_EQ(E(&SoundManager::SpongeEmitter).GetParameter("StateSponge"), 0.0f);

  sm->StopLight();
  sm->StopShowerSound();
  sm->StopManipulationSound(0);
  // For these two events 1 means switching off: the stop sets a parameter and leaves the event to
  // fade out by itself.
  EXPECT_FLOAT_EQ(E(&SoundManager::LightEmitter).GetParameter("Activation"), 1.0f);
  EXPECT_FLOAT_EQ(E(&SoundManager::ShowerEmitter).GetParameter("ActivateShower"), 1.0f);
  EXPECT_FALSE(E(&SoundManager::EarEmitter).IsPlaying());
  // The lamp and the shower fade out rather than cut off.
  EXPECT_TRUE(E(&SoundManager::LightEmitter).IsPlaying());
  // One second is enough for both fades and for the splash, which nobody stops, to run out.
  h.StepSeconds(1.0f);
  EXPECT_EQ(Playing(), Names{});
}

TEST_F(SoundManagerTest, MusicOffSilencesTheHomeMusicEvenWithEffectsOn) {
  // FXOn is still true from the start, so the home music answers to MusicOn alone.
  sm->MusicOn = false;
  sm->PlayHomeMusic();
  EXPECT_FALSE(E(&SoundManager::HomeMusicEmitter).IsPlaying());
  sm->MusicOn = true;
  sm->PlayHomeMusic();
  EXPECT_TRUE(E(&SoundManager::HomeMusicEmitter).IsPlaying());
  sm->StopHomeMusic();
  EXPECT_FALSE(E(&SoundManager::HomeMusicEmitter).IsPlaying());
}

TEST_F(SoundManagerTest, ManipulationSoundsNeedAHeldTouchAndAKnownId) {
  sm->PlayManipulationSound(2);
  EXPECT_EQ(Playing(), Names{});  // a handle springing back on its own is silent
  HoldTouch();
  // Ids outside the table, above or below, are ignored even with the touch held. Stopping an
  // unknown id further down likewise leaves the eyelid playing.
  sm->PlayManipulationSound(7);
  sm->PlayManipulationSound(-1);
  EXPECT_EQ(Playing(), Names{});
  sm->PlayManipulationSound(2);
  EXPECT_EQ(Playing(), Names{"EyelidEmitter"});
  sm->StopManipulationSound(7);
  EXPECT_EQ(Playing(), Names{"EyelidEmitter"});
  sm->StopManipulationSound(2);
  EXPECT_EQ(Playing(), Names{});

  // The touch must be gone before the key goes down, or it would let the sound through and the key
  // would prove nothing.
  h.TouchEnd(0, {360, 640});
  h.Step(2);
  h.KeyDown(gz::Key::LeftArrow);  // the developer keys count as held input too
  h.Step();
  sm->PlayManipulationSound(4);
  EXPECT_EQ(Playing(), Names{"MouthEmitter"});
}

TEST_F(SoundManagerTest, TheRollerBlindCalledEveryFrameStaysOneSoundAndFollowsTheStep) {
  gz::AudioEngine& audio = h.world().GetSystem<gz::AudioSystem>().Engine();
  for (int step = 0; step < 40; ++step) {
    // Climbs from -0.95 to -0.20 over 16 calls and then jumps back, so the 40 calls make two full
    // pulls and half of a third.
    const float v = -0.95f + 0.05f * static_cast<float>(step % 16);
    sm->PlayStoreSound(v);
    ASSERT_TRUE(E(&SoundManager::StoreEmitter).IsPlaying());
    EXPECT_FLOAT_EQ(E(&SoundManager::StoreEmitter).GetParameter("CurtainStep"), v);
    // Counted in the audio engine, because a second voice started over the first would not show in
    // the emitter's IsPlaying.
    EXPECT_EQ(audio.PlayingCount(), 1);
    h.Step();
  }
}

TEST_F(SoundManagerTest, ASwitchBackHalfWayCancelsTheFirstRampAndEndsAtExactlyZero) {
  sm->StartAmbiance();
  gz::SoundEventEmitter& ambience = E(&SoundManager::AmbianceEmitter);
  ASSERT_TRUE(ambience.IsPlaying());
  sm->AmbienceSwitcher(true);
  // Half a second brings the value to about 0.5, so the whole ramp from 0 to 1 takes about one
  // second.
  h.StepSeconds(0.5f);
  const float halfway = ambience.GetParameter("SwitchToPhoto");
  EXPECT_GT(halfway, 0.4f);
  EXPECT_LT(halfway, 0.6f);

  gz::RoutineScheduler& routines = h.world().routines();
  ASSERT_EQ(routines.RunningCount(), 1);
  sm->AmbienceSwitcher(false);
  EXPECT_EQ(routines.RunningCount(), 1);  // the first ramp is over
  float previous = ambience.GetParameter("SwitchToPhoto");
  EXPECT_GT(previous, 0.9f);  // the new ramp starts from 1, not from where the old one was
  for (int frame = 0; frame < 90; ++frame) {
    h.Step();
    const float v = ambience.GetParameter("SwitchToPhoto");
    // The first ramp climbs towards 1, so a single write from it would show as a rise between two
    // frames.
    ASSERT_LE(v, previous) << "frame " << frame << ": the first ramp still writes";
    previous = v;
  }
  // Compared exactly: the ramp has to finish by writing 0 itself and not a small remainder of its
  // last step.
  EXPECT_EQ(ambience.GetParameter("SwitchToPhoto"), 0.0f);
  EXPECT_EQ(routines.RunningCount(), 0);
  ambience.SetParameter("SwitchToPhoto", 0.3f);  // nothing runs any more
  h.Step(3);
  EXPECT_FLOAT_EQ(ambience.GetParameter("SwitchToPhoto"), 0.3f);

  sm->AmbienceSwitcher(true);
  // 1.2 seconds leaves some room beyond the ramp's one second.
  h.StepSeconds(1.2f);
  EXPECT_EQ(ambience.GetParameter("SwitchToPhoto"), 1.0f);
  sm->InstantAmbianceParameter(1.3f);
  EXPECT_FLOAT_EQ(ambience.GetParameter("Room"), 1.3f);
}

TEST_F(SoundManagerTest, PuttingTheSpongeAwayOnlyClosesItsGate) {
  gz::SoundEventEmitter& sponge = E(&SoundManager::SpongeEmitter);
  sm->PlaySpongeSound();
  EXPECT_TRUE(sponge.IsPlaying());
  EXPECT_FLOAT_EQ(sponge.GetParameter("StateSponge"), 1.0f);
  h.Step(5);
  sm->StopSpongeSound();
  h.Step(5);
  // Unlike the other stops, this one keeps the event running and only shuts the gate parameter,
  // which the next PlaySpongeSound opens again.
  EXPECT_TRUE(sponge.IsPlaying());
  EXPECT_FLOAT_EQ(sponge.GetParameter("StateSponge"), 0.0f);
  sm->PlaySpongeSound();
  EXPECT_TRUE(sponge.IsPlaying());
  EXPECT_FLOAT_EQ(sponge.GetParameter("StateSponge"), 1.0f);
}

TEST_F(SoundManagerTest, BrushesSetTheirSizeBeforeTheyPlay) {
  sm->PlaySmallBrushSound();
  sm->PlayBigBrushSound();
  // Small is 1 and big is 3. Each brush has an emitter of its own, so the second size does not
  // overwrite the first and both play together.
  EXPECT_FLOAT_EQ(E(&SoundManager::SmallBrushEmitter).GetParameter("BrushSize"), 1.0f);
  EXPECT_FLOAT_EQ(E(&SoundManager::BigBrushEmitter).GetParameter("BrushSize"), 3.0f);
  EXPECT_EQ(Playing(), (Names{"SmallBrushEmitter", "BigBrushEmitter"}));
  sm->PlayBackgroundOneShot(1);
  EXPECT_FLOAT_EQ(E(&SoundManager::BackgroundEmitter).GetParameter("SwitchBG"), 1.0f);
}

TEST_F(SoundManagerTest, ABorrowedEmitterStopsTwoSecondsLaterAndStopAllSilencesTheFacade) {
  gz::GameObject& pose = h.world().CreateObject("PoseSound");
  auto& borrowed = pose.AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(sound_events::kPaint)});
  sm->PlayEmitterOutSound(&borrowed);
  // 1.9 and then 2.1 seconds bracket the two-second delay from both sides.
  h.StepSeconds(1.9f);
  EXPECT_TRUE(borrowed.IsPlaying());
  h.StepSeconds(0.2f);
  EXPECT_FALSE(borrowed.IsPlaying());

  // Gone before its stop: the delayed stop finds nothing and says nothing.
  sm->PlayEmitterOutSound(&borrowed);
  h.world().Destroy(pose);
  // Runs past the moment of the delayed stop. The object is gone by then, so borrowed must not be
  // read after this.
  h.StepSeconds(2.2f);
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error)) << h.log().Text();

  HoldTouch();
  sm->PlayHomeMusic();
  sm->StartAmbiance();
  sm->PlayManipulationSound(1);
  sm->PlaySpongeSound();
  ASSERT_EQ(Playing().size(), 4u);
  // This also ends the sponge event, which its own stop would have left running behind a closed
  // gate.
  sm->StopAllSounds();
  EXPECT_EQ(Playing(), Names{});
}

TEST_F(SoundManagerTest, TheLightSensorShowsTheLevelInLux) {
  fakes.light_sensor.lux = 312.5f;
  gz::GameObject& g = h.world().CreateObject("LightLevel");
  auto& text = g.AddComponent<gz::TextMesh>();
  g.AddComponent<LighSensor>();
  h.Step();
  // The level is written without padding: 312.5 keeps its decimal, while 40.0 becomes plain 40.
  EXPECT_EQ(text.text(), "312.5");
  fakes.light_sensor.lux = 40.0f;
  h.Step();
  EXPECT_EQ(text.text(), "40");
}

// A scene may keep the facade's object asleep as a template and wake a copy of it: the copy
// plays through its own emitters, and goes on sounding once the template is gone.
class SoundManagerCopy : public AppTest {};

TEST_F(SoundManagerCopy, PlaysThroughItsOwnEmittersAfterTheTemplateIsGone) {
  // Must come before the first step, because the facade copies the switch when it starts and
  // PlayReset is silent with effects off.
  DataManager::FxOn = true;
  gz::GameObject& holder = h.world().CreateObject("Template");
  // Put to sleep before the facade is built in it, so the template never becomes the running
  // facade.
  holder.SetActive(false);
  BuildSoundManagerObject(h.world(), holder);
  gz::GameObject& copy = h.world().Instantiate(holder);
  copy.SetActive(true);
  h.world().Destroy(holder);
  h.Step();

  SoundManager* sm = SoundManager::instance.Get();
  ASSERT_NE(sm, nullptr);
  ASSERT_EQ(&sm->transform().root()->gameObject(), &copy);
  // Clears whatever may have begun at start-up, so the check below can only be met by PlayReset.
  for (gz::Transform* child : sm->transform().children())
    child->gameObject().GetComponent<gz::SoundEventEmitter>()->Stop();
  sm->PlayReset();
  // A reference still pointing at the template's emitter would be empty by now, hence the test of
  // the reference before its use.
  EXPECT_TRUE(sm->ResetEmitter && sm->ResetEmitter->IsPlaying());
  sm->AmbienceSwitcher(true);
  h.StepSeconds(1.2f);
  EXPECT_EQ(sm->AmbianceEmitter->GetParameter("SwitchToPhoto"), 1.0f);
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error)) << h.log().Text();
}

}  // namespace
}  // namespace grimzel::test
