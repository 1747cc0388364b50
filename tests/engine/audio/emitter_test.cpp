// Emitter states on the silent output: what the game's sound code relies on, to the sample.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"

namespace gz {
namespace {

constexpr const char* kBeep = "event:/Test/Beep";  // one-shot, exactly 1 s
constexpr const char* kHum = "event:/Test/Hum";    // loop, 0.5 s fade-out
constexpr const char* kBuzz = "event:/Test/Buzz";  // loop without parameters

void AddTestEvents(SoundBank& bank) {
  bank.Add({.path = kBeep,
            .layers = {{.pitch = 440.0f, .length = 0.9f, .envelope = {.release = 0.1f}}},
            .parameters = {{.name = "Pitch",
                            .min = -12,
                            .max = 12,
                            .drives = {{.drive = Drive::Pitch, .at_min = -12, .at_max = 12}}}}});
  bank.Add({.path = kHum,
            .layers = {{.pitch = 330.0f, .length = kHeld}},
            .loop = true,
            .fade_out = 0.5f,
            .parameters = {{.name = "Pitch",
                            .min = -12,
                            .max = 12,
                            .drives = {{.drive = Drive::Pitch, .at_min = -12, .at_max = 12}}},
                           {.name = "Volume",
                            .min = 0,
                            .max = 1,
                            .initial = 0.7f,
                            .drives = {{.drive = Drive::Volume}}}}});
  bank.Add({.path = kBuzz,
            .layers = {{.wave = Wave::Triangle, .pitch = 110.0f, .length = kHeld}},
            .loop = true});
}

class EmitterTest : public ::testing::Test {
 protected:
  EmitterTest() { AddTestEvents(engine.Bank()); }
  SilentAudioOutput& Device() { return static_cast<SilentAudioOutput&>(engine.Output()); }
  void AdvanceFrames(int64_t frames) { Device().AdvanceFrames(frames); }

  AudioEngine engine;
};

TEST_F(EmitterTest, OneShotPlaysForExactlyItsLength) {
  AudioEmitter beep(engine, kBeep);
  EXPECT_FALSE(beep.IsPlaying());
  beep.Play();
  EXPECT_TRUE(beep.IsPlaying());  // at once, before the mixer has seen the command
  AdvanceFrames(kAudioSampleRate - 1);
  EXPECT_TRUE(beep.IsPlaying());
  AdvanceFrames(1);
  EXPECT_FALSE(beep.IsPlaying());
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 0);  // the voice went back to the pool

  // Through the frame clock: 60 frames of 1/60 s.
  beep.Play();
  for (int frame = 0; frame < 59; ++frame) engine.Update(1.0 / 60.0);
  EXPECT_TRUE(beep.IsPlaying());
  engine.Update(1.0 / 60.0);
  EXPECT_FALSE(beep.IsPlaying());
}

TEST_F(EmitterTest, StopIsImmediateAndPlayRestarts) {
  AudioEmitter hum(engine, kHum);
  hum.Play();
  engine.Update(0.25);
  EXPECT_TRUE(hum.IsPlaying());
  hum.Stop();
  EXPECT_FALSE(hum.IsPlaying());
  engine.Update(0.25);
  EXPECT_FALSE(hum.IsPlaying());
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 0);

  hum.Play();
  engine.Update(0.1);
  hum.Play();  // restart: the old voice is cut short, one voice remains
  EXPECT_TRUE(hum.IsPlaying());
  engine.Update(0.1);
  EXPECT_TRUE(hum.IsPlaying());
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 1);

  AudioEmitter beep(engine, kBeep);
  beep.Play();
  AdvanceFrames(kAudioSampleRate / 2);
  beep.Play();  // a restarted one-shot runs its full length again
  AdvanceFrames(kAudioSampleRate - 1);
  EXPECT_TRUE(beep.IsPlaying());
  AdvanceFrames(1);
  EXPECT_FALSE(beep.IsPlaying());
}

TEST_F(EmitterTest, FadeOutPlaysUntilTheFadeEndsThenFrees) {
  AudioEmitter hum(engine, kHum);
  hum.Play();
  engine.Update(0.2);
  hum.StopWithFadeOut();
  EXPECT_TRUE(hum.IsPlaying());
  hum.StopWithFadeOut();  // a second request does not lengthen or restart the fade
  AdvanceFrames(kAudioSampleRate / 2 - 1);
  EXPECT_TRUE(hum.IsPlaying());
  AdvanceFrames(1);
  EXPECT_FALSE(hum.IsPlaying());
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 0);

  // A hard stop during a fade ends it at once.
  hum.Play();
  engine.Update(0.1);
  hum.StopWithFadeOut();
  engine.Update(0.1);
  hum.Stop();
  EXPECT_FALSE(hum.IsPlaying());
  // Fading out a sound that is not playing does nothing.
  AudioEmitter idle(engine, kHum);
  idle.StopWithFadeOut();
  EXPECT_FALSE(idle.IsPlaying());
}

TEST_F(EmitterTest, ParametersSetBeforeAndAfterPlayAreKeptAndClamped) {
  LogCapture log;
  AudioEmitter hum(engine, kHum);
  EXPECT_FLOAT_EQ(hum.GetParameter("Volume"), 0.7f);  // the event's initial value
  EXPECT_FLOAT_EQ(hum.GetParameter("Pitch"), 0.0f);
  hum.SetParameter("Pitch", 5.0f);
  hum.Play();
  EXPECT_FLOAT_EQ(hum.GetParameter("Pitch"), 5.0f);
  engine.Update(0.1);
  hum.SetParameter("Pitch", 40.0f);  // beyond the range
  EXPECT_FLOAT_EQ(hum.GetParameter("Pitch"), 12.0f);
  hum.SetParameter("Volume", 0.25f);
  hum.Stop();
  hum.Play();  // values survive a restart
  EXPECT_FLOAT_EQ(hum.GetParameter("Volume"), 0.25f);

  hum.SetParameter("Wobble", 1.0f);
  hum.SetParameter("Wobble", 2.0f);
  EXPECT_EQ(log.Count("has no parameter \"Wobble\""), 1);  // warned once, not every frame
  hum.SetParameter("Volume", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(hum.GetParameter("Volume"), 0.25f);

  const std::vector<AudioParameterValue> all = hum.Parameters();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "Pitch");
  EXPECT_FLOAT_EQ(all[0].value, 12.0f);
  EXPECT_EQ(all[1].name, "Volume");
  EXPECT_FLOAT_EQ(all[1].value, 0.25f);
}

TEST_F(EmitterTest, SwitchingTheEventWhilePlayingGoesOnWithTheNewOne) {
  LogCapture log;
  AudioEmitter emitter(engine, kHum);
  emitter.SetParameter("Pitch", 3.0f);
  emitter.Play();
  engine.Update(0.1);
  emitter.SetEvent(kBuzz);
  EXPECT_EQ(emitter.Event(), kBuzz);
  EXPECT_TRUE(emitter.IsPlaying());
  engine.Update(0.1);
  EXPECT_TRUE(emitter.IsPlaying());
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 1);  // the old event faded out
  emitter.SetEvent(kHum);
  EXPECT_FLOAT_EQ(emitter.GetParameter("Pitch"), 3.0f);  // kept across the switches

  // A switch while stopped only takes effect at the next Play.
  emitter.Stop();
  emitter.SetEvent(kBeep);
  EXPECT_FALSE(emitter.IsPlaying());
  emitter.Play();
  AdvanceFrames(kAudioSampleRate);
  EXPECT_FALSE(emitter.IsPlaying());  // it was the one-shot

  // Switching to an event the bank lacks stops the sound and says so.
  emitter.SetEvent(kHum);
  emitter.Play();
  emitter.SetEvent("event:/Test/Missing");
  EXPECT_FALSE(emitter.IsPlaying());
  EXPECT_TRUE(log.Contains("no sound event \"event:/Test/Missing\""));
}

TEST_F(EmitterTest, MissingOrEmptyEventsLogOnceAndNeverPlay) {
  LogCapture log;
  AudioEmitter missing(engine, "event:/Nowhere");
  missing.Play();
  missing.Play();
  EXPECT_FALSE(missing.IsPlaying());
  EXPECT_EQ(log.Count("no sound event \"event:/Nowhere\""), 1);
  AudioEmitter empty(engine);
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_TRUE(log.Contains("without an event"));
  AudioEmitter unbound;  // never bound to an engine: inert but keeps what it is told
  unbound.SetEvent(kHum);
  unbound.SetParameter("Pitch", 2.0f);
  unbound.Play();
  EXPECT_FALSE(unbound.IsPlaying());
  unbound.Bind(engine);
  EXPECT_FLOAT_EQ(unbound.GetParameter("Pitch"), 2.0f);
  unbound.Play();
  EXPECT_TRUE(unbound.IsPlaying());
}

TEST_F(EmitterTest, CopiesAreIndependentInstances) {
  AudioEmitter original(engine, kHum);
  original.SetParameter("Volume", 0.3f);
  original.Play();
  AudioEmitter copy = original;
  EXPECT_EQ(copy.Event(), kHum);
  EXPECT_FLOAT_EQ(copy.GetParameter("Volume"), 0.3f);
  EXPECT_FALSE(copy.IsPlaying());
  copy.Play();
  original.Stop();
  EXPECT_TRUE(copy.IsPlaying());
  AudioEmitter moved = std::move(copy);
  EXPECT_TRUE(moved.IsPlaying());
  {
    AudioEmitter scoped(engine, kHum);
    scoped.Play();
    engine.Update(0.05);
  }  // a destroyed emitter stops its sound
  engine.Update(0.05);
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 1);
}

TEST(AudioEngineLife, EmittersOutlivingTheEngineTurnInert) {
  auto engine = std::make_unique<AudioEngine>();
  AddTestEvents(engine->Bank());
  AudioEmitter hum(*engine, kHum);
  hum.Play();
  engine.reset();
  EXPECT_FALSE(hum.IsPlaying());
  hum.Play();
  hum.SetParameter("Pitch", 1.0f);
  EXPECT_FALSE(hum.IsBound());
}

TEST(AudioEngineLife, AFullVoicePoolSkipsNewSoundsAndSaysSo) {
  LogCapture log;
  AudioEngine engine({.voices = 2});
  AddTestEvents(engine.Bank());
  AudioEmitter a(engine, kHum), b(engine, kHum), c(engine, kHum);
  a.Play();
  b.Play();
  c.Play();
  engine.Update(0.01);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_TRUE(log.Contains("1 sound(s) skipped: all 2 voices were busy"));
  a.Stop();
  engine.Update(0.01);  // a's voice frees after its 5 ms de-click
  c.Play();
  engine.Update(0.01);
  EXPECT_TRUE(c.IsPlaying());
}

TEST(AudioEngineLife, AnOutputThatDoesNotOpenFallsBackToSilent) {
  struct Broken : AudioOutput {
    bool Open(Mixer&) override { return false; }
    void Close() override {}
    std::string_view Name() const override { return "broken"; }
  };
  LogCapture log;
  AudioEngine engine;
  AddTestEvents(engine.Bank());
  AudioOutput& used = engine.SetOutput(std::make_unique<Broken>());
  EXPECT_EQ(used.Name(), "silent");
  EXPECT_TRUE(log.Contains("the broken output did not open"));
  AudioEmitter beep(engine, kBeep);
  beep.Play();
  engine.Update(1.0);
  EXPECT_FALSE(beep.IsPlaying());  // time still runs on the fallback
}

}  // namespace
}  // namespace gz
