// The emitter component in a running world: bound to the world's audio engine, timed by the
// frame clock, stopped with its object.

#include "engine/audio/sound_event_emitter.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// Each test builds an empty scene first, then adds its emitters to the running world and counts
// frames with Step.
class SoundEventEmitterTest : public ::testing::Test {
 protected:
  SoundEventEmitterTest() {
    AudioEngine& audio = Audio();
    // Does not loop, so it ends by itself: 0.4 s of note plus 0.1 s of release make 0.5 s.
    audio.Bank().Add(
        {.path = "event:/Test/Pop", .layers = {{.length = 0.4f, .envelope = {.release = 0.1f}}}});
    // Loops a held note, so it sounds until something stops it. Room has no drives: it is a plain
    // value to store and read back.
    audio.Bank().Add({.path = "event:/Test/Hum",
                      .layers = {{.length = kHeld}},
                      .loop = true,
                      .fade_out = 0.25f,
                      .parameters = {{.name = "Room", .min = 1, .max = 5, .initial = 1}}});
  }
  // The constructor fills this engine's bank before Build runs, and emitters added afterwards must
  // still find those events there.
  AudioEngine& Audio() { return h.world().GetSystem<AudioSystem>().Engine(); }
  SoundEventEmitter& AddEmitter(const char* name, const char* event) {
    GameObject& object = h.world().CreateObject(name);
    return object.AddComponent<SoundEventEmitter>(SoundEventEmitterDef{.event = event});
  }

  test::Harness h{1.0f / 60.0f};
};

TEST_F(SoundEventEmitterTest, PlaysOnTheFrameClockAndFadesWhenAllowed) {
  h.Build([](Scene&) {});
  SoundEventEmitter& pop = AddEmitter("Pop", "event:/Test/Pop");
  pop.Play();
  h.Step(29);  // 0.5 s is 30 frames of 1/60
  EXPECT_TRUE(pop.IsPlaying());
  h.Step(1);
  EXPECT_FALSE(pop.IsPlaying());

  SoundEventEmitter& hum = AddEmitter("Hum", "event:/Test/Hum");
  hum.SetParameter("Room", 3.0f);
  hum.Play();
  h.Step(3);
  // Stop reads this flag: with it set, the event still counts as playing until its fade has run
  // out.
  hum.allowFadeout = true;
  hum.Stop();
  EXPECT_TRUE(hum.IsPlaying());
  h.Step(14);  // 0.25 s fade is 15 frames
  EXPECT_TRUE(hum.IsPlaying());
  h.Step(1);
  EXPECT_FALSE(hum.IsPlaying());
  // Without the fade, IsPlaying must turn false inside Stop itself, as no Step comes between.
  hum.allowFadeout = false;
  hum.Play();
  hum.Stop();
  EXPECT_FALSE(hum.IsPlaying());
  EXPECT_FLOAT_EQ(hum.GetParameter("Room"), 3.0f);
}

TEST_F(SoundEventEmitterTest, DestroyingTheObjectStopsItsSoundButDeactivatingDoesNot) {
  h.Build([](Scene&) {});
  SoundEventEmitter& hum = AddEmitter("Hum", "event:/Test/Hum");
  SoundEventEmitter& other = AddEmitter("Other", "event:/Test/Hum");
  hum.Play();
  other.Play();
  h.Step();
  other.gameObject().SetActive(false);
  h.Step();
  EXPECT_TRUE(other.IsPlaying());
  h.world().Destroy(hum.gameObject());
  h.Step(2);
  // One event and one voice are left, both from Other; a voice that outlived its emitter would
  // show in the second count.
  EXPECT_EQ(Audio().PlayingCount(), 1);
  EXPECT_EQ(Audio().GetMixer().ActiveVoices(), 1);
}

TEST_F(SoundEventEmitterTest, InstantiatedCopiesAreTheirOwnSilentInstances) {
  h.Build([](Scene&) {});
  SoundEventEmitter& hum = AddEmitter("Hum", "event:/Test/Hum");
  hum.SetParameter("Room", 4.0f);
  hum.Play();
  GameObject& copy_object = h.world().Instantiate(hum.gameObject());
  SoundEventEmitter* copy = copy_object.GetComponent<SoundEventEmitter>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Event(), "event:/Test/Hum");
  // 4 is not the initial value of 1, so it can only come from the original.
  EXPECT_FLOAT_EQ(copy->GetParameter("Room"), 4.0f);
  EXPECT_FALSE(copy->IsPlaying());
  copy->Play();
  // Stopping the original after the copy has started shows that the two do not share one playing
  // sound.
  hum.Stop();
  h.Step();
  EXPECT_TRUE(copy->IsPlaying());
  EXPECT_FALSE(hum.IsPlaying());
}

}  // namespace
}  // namespace gz
