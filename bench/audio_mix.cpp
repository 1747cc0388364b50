// Mixing cost: 32 voices for one second of 48 kHz stereo. The goal is under 20 ms a second of
// audio (2 % of one core), so the audio thread never competes with the frame.
//
// Three kinds of voice: a plain sine (the floor), the game's usual patch (a filtered saw with
// vibrato over a triangle with tremolo, with a parameter sweeping so smoothing and filter
// updates run) and a four-track music loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/offline_audio_renderer.h"
#include "engine/audio/sound_analysis.h"

namespace {

using namespace gz;

void AddEvents(SoundBank& bank) {
  bank.Add({.path = "event:/Bench/Sine",
            .layers = {{.pitch = 440.0f, .gain = 0.1f, .length = kHeld}},
            .loop = true});
  bank.Add({
      .path = "event:/Bench/Stretch",
      .layers = {{.wave = Wave::Saw,
                  .pitch = 220.0f,
                  .gain = 0.08f,
                  .length = kHeld,
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 1200.0f, .resonance = 2.0f},
                  .vibrato = {.rate = 5.0f, .depth = 0.3f}},
                 {.wave = Wave::Triangle,
                  .pitch = 330.0f,
                  .gain = 0.06f,
                  .length = kHeld,
                  .tremolo = {.rate = 7.0f, .depth = 0.4f}}},
      .loop = true,
      .parameters = {{.name = "Stretch",
                      .min = 0,
                      .max = 1,
                      .drives = {{.drive = Drive::Pitch, .at_min = 0, .at_max = 7},
                                 {.drive = Drive::Cutoff, .layer = 0, .at_min = 0, .at_max = 2}}}},
  });
  const Layer bass{
      .wave = Wave::Triangle,
      .gain = 0.08f,
      .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.6f, .release = 0.08f}};
  const Layer lead{.wave = Wave::Square,
                   .gain = 0.04f,
                   .pulse_width = 0.3f,
                   .envelope = {.attack = 0.01f, .sustain = 0.5f, .release = 0.1f},
                   .filter = {.mode = SoundFilter::LowPass, .cutoff = 1800.0f},
                   .vibrato = {.rate = 5.5f, .depth = 0.15f, .delay = 0.1f}};
  const Layer drum{
      .wave = Wave::PinkNoise,
      .pitch = 100.0f,
      .gain = 0.1f,
      .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.0f, .release = 0.03f},
      .filter = {.mode = SoundFilter::BandPass, .cutoff = 900.0f}};
  bank.Add({.path = "event:/Bench/Music",
            .sequence = {.tempo = 112.0f,
                         .tracks = {{.instrument = bass, .pattern = "C3 - G2 - A2 - F2 -"},
                                    {.instrument = lead, .pattern = "E5 G5 C6 G5 A5 - F5 G5"},
                                    {.instrument = lead, .pattern = "C5 . E5 . F5 . D5 ."},
                                    {.instrument = drum, .pattern = "x . x x . x . x"}}},
            .loop = true});
}

void MixSecond(benchmark::State& state, const char* event, bool sweep) {
  AudioEngine engine({.voices = 64});
  AddEvents(engine.Bank());
  std::vector<std::unique_ptr<AudioEmitter>> emitters;
  for (int i = 0; i < 32; ++i) {
    emitters.push_back(std::make_unique<AudioEmitter>(engine, event));
    emitters.back()->Play();
  }
  constexpr int kFrames = kAudioSampleRate;  // one second
  constexpr int kBuffer = 512;               // what the device callback asks for
  std::vector<float> out(2 * kBuffer);
  float value = 0.0f;
  for (auto _ : state) {
    for (int done = 0; done < kFrames; done += kBuffer) {
      if (sweep && done % (kAudioSampleRate / 60) < kBuffer) {  // a parameter change a frame
        value = value > 0.95f ? 0.0f : value + 0.05f;
        for (auto& e : emitters) e->SetParameter("Stretch", value);
        engine.Update(0.0);  // sends waiting commands (this loop is the device)
      }
      engine.GetMixer().Render(out.data(), kBuffer);
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (engine.GetMixer().ActiveVoices() != 32) state.SkipWithError("not all 32 voices played");
  state.counters["voices"] = engine.GetMixer().ActiveVoices();
}

void BM_Mix32Voices_Sine(benchmark::State& state) { MixSecond(state, "event:/Bench/Sine", false); }
void BM_Mix32Voices_Stretchy(benchmark::State& state) {
  MixSecond(state, "event:/Bench/Stretch", true);
}
void BM_Mix32Voices_MusicLoop(benchmark::State& state) {
  MixSecond(state, "event:/Bench/Music", false);
}

// What the sound survey spends measuring one second of sound (loudness, bands, quiet, clicks),
// on a music loop: the survey of the whole bank measures about a minute of it.
void BM_MeasureSecond_MusicLoop(benchmark::State& state) {
  AudioEngine engine;
  AddEvents(engine.Bank());
  auto& renderer = static_cast<OfflineAudioRenderer&>(
      engine.SetOutput(std::make_unique<OfflineAudioRenderer>()));
  AudioEmitter music(engine, "event:/Bench/Music");
  music.Play();
  const std::vector<float> second = renderer.RenderSeconds(1.0);
  for (auto _ : state) benchmark::DoNotOptimize(MeasureSound(second));
}

BENCHMARK(BM_Mix32Voices_Sine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureSecond_MusicLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32Voices_Stretchy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix32Voices_MusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
