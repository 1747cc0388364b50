// What comes out of the mixer, rendered offline: sound while an emitter plays, silence after,
// pitch where the parameters put it, and no clicks or harsh peaks on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/offline_audio_renderer.h"

namespace gz {
namespace {

constexpr double kRate = kAudioSampleRate;

// ---- Measurements ------------------------------------------------------------------------------

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
  return out;
}

// Power of one frequency in a mono signal (Goertzel), normalised by length.
double PowerAt(std::span<const float> x, double hz) {
  const double w = 2.0 * 3.14159265358979 * hz / kRate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float v : x) {
    const double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(x.size()) * x.size());
}

// The loudest of the candidate frequencies.
double PeakOf(std::span<const float> x, const std::vector<double>& candidates) {
  double best = candidates.front(), best_power = -1.0;
  for (double hz : candidates)
    if (const double p = PowerAt(x, hz); p > best_power) {
      best_power = p;
      best = hz;
    }
  return best;
}

// The largest jump between neighbouring samples: a click shows up as a jump far above what the
// waveform itself does.
float LargestStep(std::span<const float> x) {
  float step = 0.0f;
  for (size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

float Peak(std::span<const float> x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

std::vector<double> SemitoneGrid(double from_hz, int count) {
  std::vector<double> grid;
  for (int i = 0; i < count; ++i) grid.push_back(from_hz * std::exp2(i / 12.0));
  return grid;
}

// ---- Fixture -----------------------------------------------------------------------------------

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    renderer = static_cast<OfflineAudioRenderer*>(
        &engine.SetOutput(std::make_unique<OfflineAudioRenderer>()));
    engine.Bank().Add({
        .path = "event:/Test/Tone",
        .layers = {{.pitch = 440.0f, .gain = 0.5f, .length = kHeld}},
        .loop = true,
        .fade_out = 0.4f,
        .parameters = {{.name = "Pitch",
                        .min = -12,
                        .max = 12,
                        .drives = {{.drive = Drive::Pitch, .at_min = -12, .at_max = 12}}},
                       {.name = "Volume",
                        .min = 0,
                        .max = 1,
                        .initial = 1,
                        .drives = {{.drive = Drive::Volume}}}},
    });
  }
  std::vector<float> Render(double seconds) { return renderer->RenderSeconds(seconds); }

  AudioEngine engine;
  OfflineAudioRenderer* renderer = nullptr;
};

TEST_F(RenderTest, SoundWhilePlayingSilenceAfterStop) {
  AudioEmitter tone(engine, "event:/Test/Tone");
  EXPECT_LT(RootMeanSquare(Render(0.1)), 1e-6f);  // nothing plays yet
  tone.Play();
  const std::vector<float> playing = Render(0.5);
  EXPECT_GT(RootMeanSquare(playing), 0.1f);
  tone.Stop();
  const std::vector<float> stopping = Render(0.01);
  const std::vector<float> after = Render(0.5);
  EXPECT_LT(Peak(after), 1e-3f);
  EXPECT_EQ(engine.GetMixer().ActiveVoices(), 0);
  EXPECT_EQ(engine.GetMixer().LimitedFrames(), 0);  // one tone at -11 dBFS needs no limiting
  // Cutting the sound did not click: no step larger than the tone's own steepest one.
  EXPECT_LE(LargestStep(Left(stopping)), LargestStep(Left(playing)) * 1.05f);
}

// A stop rounds off what sounds; a note due inside its few milliseconds of fade must not start
// and be cut off again, which is heard as a burst out of silence.
TEST_F(RenderTest, StopCoversNotesThatStartInsideItsFade) {
  // One short note a pass (24000 samples at 120 bpm), long released before the next.
  engine.Bank().Add({.path = "event:/Test/Pulse",
                     .sequence = {.tempo = 120.0f,
                                  .tracks = {{.instrument = {.pitch = 440.0f,
                                                             .gain = 0.5f,
                                                             .envelope = {.attack = 0.002f,
                                                                          .release = 0.02f}},
                                              .pattern = "x . . ."}}},
                     .loop = true});
  constexpr int64_t kNextNote = 24000;
  for (int64_t before : {0, 1, 120, 239}) {  // the stop this many samples before the note
    SCOPED_TRACE("stop " + std::to_string(before) + " samples before the note");
    AudioEmitter pulse(engine, "event:/Test/Pulse");
    pulse.Play();
    renderer->Render(kNextNote - before - 2400);
    EXPECT_LT(Peak(renderer->Render(2400)), 1e-4f);  // silence between the notes
    pulse.Stop();
    EXPECT_LT(Peak(Render(0.05)), 1e-4f);
  }
}

TEST_F(RenderTest, FadeOutFallsSmoothlyToSilence) {
  AudioEmitter tone(engine, "event:/Test/Tone");
  tone.Play();
  Render(0.2);
  tone.StopWithFadeOut();
  float previous = 1.0f;
  for (int window = 0; window < 8; ++window) {  // 8 windows of 50 ms cover the 0.4 s fade
    const float rms = RootMeanSquare(Render(0.05));
    EXPECT_LT(rms, previous) << "window " << window;
    previous = rms;
  }
  EXPECT_LT(Peak(Render(0.2)), 1e-3f);
  EXPECT_FALSE(tone.IsPlaying());
}

TEST_F(RenderTest, PitchParameterMovesTheSpectralPeak) {
  struct Case {
    float pitch;
    double hz;
  } cases[] = {{0.0f, 440.0}, {12.0f, 880.0}, {-12.0f, 220.0}, {7.0f, 440.0 * std::exp2(7 / 12.0)}};
  const std::vector<double> grid = SemitoneGrid(110.0, 48);
  AudioEmitter tone(engine, "event:/Test/Tone");
  for (const Case& c : cases) {
    tone.SetParameter("Pitch", c.pitch);  // before Play: the sound starts there
    tone.Play();
    const std::vector<float> mono = Left(Render(0.25));
    EXPECT_NEAR(PeakOf(mono, grid), c.hz, 0.5) << "pitch " << c.pitch;
  }
  // After Play it glides there (smoothed), then holds.
  tone.SetParameter("Pitch", 0.0f);
  tone.Play();
  Render(0.1);
  tone.SetParameter("Pitch", 12.0f);
  Render(0.3);
  EXPECT_NEAR(PeakOf(Left(Render(0.25)), grid), 880.0, 0.5);
}

TEST_F(RenderTest, PitchVariationShiftsEachPlayWithinItsRange) {
  engine.Bank().Add({.path = "event:/Test/Pop",
                     .layers = {{.pitch = 440.0f, .length = kHeld}},
                     .loop = true,
                     .pitch_variation = 2.0f});
  AudioEmitter pop(engine, "event:/Test/Pop");
  std::vector<double> fine;  // eighth-semitone grid from -3 to +3 semitones
  for (int i = -24; i <= 24; ++i) fine.push_back(440.0 * std::exp2(i / 96.0));
  std::vector<double> peaks;
  for (int play = 0; play < 6; ++play) {
    pop.Play();
    peaks.push_back(PeakOf(Left(Render(0.25)), fine));
  }
  for (double hz : peaks) {
    EXPECT_GE(hz, 440.0 * std::exp2(-2.05 / 12.0));
    EXPECT_LE(hz, 440.0 * std::exp2(2.05 / 12.0));
  }
  std::sort(peaks.begin(), peaks.end());
  EXPECT_GT(peaks.back() / peaks.front(), std::exp2(0.25 / 12.0));  // they do differ
}

TEST_F(RenderTest, ParameterChangesAreSmoothedNotStepped) {
  AudioEmitter tone(engine, "event:/Test/Tone");
  tone.SetParameter("Volume", 0.1f);
  tone.Play();
  Render(0.1);
  tone.SetParameter("Volume", 1.0f);
  const std::vector<float> change = Left(Render(0.02));
  const std::vector<float> settled = Left(Render(0.5));
  // A jump of the gain would be a step of about 0.9 x the tone's amplitude in one sample.
  EXPECT_LE(LargestStep(change), LargestStep(settled) * 1.05f);
  // ... and the change does arrive: the first 5 ms are still much quieter than the end.
  EXPECT_LT(RootMeanSquare(std::span(change).first(240)), 0.6f * RootMeanSquare(settled));
}

TEST_F(RenderTest, SequencerPlaysEachNoteOnItsStep) {
  // 120 bpm, 4 steps a beat: 0.125 s a step.
  engine.Bank().Add({.path = "event:/Test/Tune",
                     .sequence = {.tempo = 120.0f,
                                  .tracks = {{.instrument = {.wave = Wave::Triangle,
                                                             .envelope = {.release = 0.02f}},
                                              .pattern = "A4 . E5 . C5 - . ."}}}});
  AudioEmitter tune(engine, "event:/Test/Tune");
  tune.Play();
  const std::vector<float> mono = Left(Render(1.0));
  const std::vector<double> grid = SemitoneGrid(220.0, 36);
  const auto step = [&](int k) {
    return std::span(mono).subspan(static_cast<size_t>(k * 6000 + 500), 4000);
  };
  EXPECT_NEAR(PeakOf(step(0), grid), 440.0, 0.5);
  EXPECT_NEAR(PeakOf(step(2), grid), 659.26, 0.5);
  EXPECT_NEAR(PeakOf(step(4), grid), 523.25, 0.5);
  EXPECT_NEAR(PeakOf(step(5), grid), 523.25, 0.5);  // held over two steps
  EXPECT_LT(RootMeanSquare(step(7)), 1e-3f);        // rest
  EXPECT_FALSE(tune.IsPlaying());                   // one pass: 1 s
}

// Drum hits decay to a sustain of 0 and wait there for their release: those silent stretches
// cost nothing, yet every hit sounds on its step and the event ends on its very sample.
TEST_F(RenderTest, HitsWithoutSustainSoundOnTheirStepsAndEndOnTime) {
  const SoundEvent& drums = engine.Bank().Add(
      {.path = "event:/Test/Drums",
       .sequence = {.tempo = 120.0f,  // 6000 samples a step
                    .tracks = {{.instrument = {.wave = Wave::PinkNoise,
                                               .envelope = {.attack = 0.002f,
                                                            .decay = 0.03f,
                                                            .sustain = 0.0f,
                                                            .release = 0.02f},
                                               .filter = {.mode = SoundFilter::BandPass,
                                                          .cutoff = 900.0f}},
                                .pattern = "x x . x",
                                .gate = 1.0f}}}});
  // The last hit is held to the end of its step, then released: 18000 + 6000 + 960 samples.
  const int64_t length = std::llround(drums.Length() * kAudioSampleRate);
  ASSERT_EQ(length, 24960);
  AudioEmitter hits(engine, "event:/Test/Drums");
  hits.Play();
  const std::vector<float> mono = Left(renderer->Render(length - 1));
  EXPECT_TRUE(hits.IsPlaying());
  renderer->Render(1);
  EXPECT_FALSE(hits.IsPlaying());

  const auto at = [&](int64_t from, int64_t count) {
    return RootMeanSquare(std::span(mono).subspan(static_cast<size_t>(from), count));
  };
  for (int step : {0, 1, 3}) {
    SCOPED_TRACE("step " + std::to_string(step));
    const float hit = at(step * 6000 + 100, 1000);
    EXPECT_GT(hit, 0.01f);
    EXPECT_LT(at(step * 6000 + 3000, 2500), hit * 0.01f);  // decayed: silent until the next
  }
  EXPECT_LT(at(12000, 6000), 1e-3f);  // the rest
}

TEST_F(RenderTest, SelectPicksALayerAndGateSilencesIt) {
  engine.Bank().Add(
      {.path = "event:/Test/Rooms",
       .layers = {{.pitch = 220.0f, .length = kHeld}, {.pitch = 660.0f, .length = kHeld}},
       .loop = true,
       .parameters = {{.name = "Room",
                       .min = 1,
                       .max = 2,
                       .initial = 1,
                       .drives = {{.drive = Drive::Select, .layer = 0, .value = 1},
                                  {.drive = Drive::Select, .layer = 1, .value = 2}}},
                      {.name = "On",
                       .min = 0,
                       .max = 1,
                       .initial = 1,
                       .drives = {{.drive = Drive::Gate, .value = 0.5f}}}}});
  AudioEmitter rooms(engine, "event:/Test/Rooms");
  rooms.Play();
  const std::vector<double> two = {220.0, 660.0};
  EXPECT_EQ(PeakOf(Left(Render(0.2)), two), 220.0);
  rooms.SetParameter("Room", 2.0f);
  Render(0.1);  // cross-fade
  std::vector<float> now = Left(Render(0.2));
  EXPECT_EQ(PeakOf(now, two), 660.0);
  EXPECT_LT(PowerAt(now, 220.0), 1e-4 * PowerAt(now, 660.0));
  rooms.SetParameter("Room", 1.3f);  // rounds to room 1
  Render(0.1);
  EXPECT_EQ(PeakOf(Left(Render(0.2)), two), 220.0);
  rooms.SetParameter("On", 0.0f);
  Render(0.3);  // the notes release
  EXPECT_LT(Peak(Render(0.1)), 1e-3f);
  EXPECT_TRUE(rooms.IsPlaying());  // a closed gate is silence, not a stop
  rooms.SetParameter("On", 1.0f);
  Render(0.05);
  EXPECT_GT(RootMeanSquare(Render(0.1)), 0.05f);
}

TEST_F(RenderTest, CutoffParameterDarkensAFilteredSaw) {
  engine.Bank().Add({.path = "event:/Test/Saw",
                     .layers = {{.wave = Wave::Saw,
                                 .pitch = 200.0f,
                                 .gain = 0.3f,
                                 .length = kHeld,
                                 .filter = {.mode = SoundFilter::LowPass, .cutoff = 8000.0f}}},
                     .loop = true,
                     .parameters = {{.name = "Dark",
                                     .min = 0,
                                     .max = 1,
                                     .drives = {{.drive = Drive::Cutoff,
                                                 .at_min = 0,
                                                 .at_max = -5}}}}});  // 8 kHz down to 250 Hz
  AudioEmitter saw(engine, "event:/Test/Saw");
  saw.Play();
  Render(0.1);
  const std::vector<float> open = Left(Render(0.25));
  saw.SetParameter("Dark", 1.0f);
  Render(0.3);
  const std::vector<float> dark = Left(Render(0.25));
  // The 8th harmonic (1.6 kHz) against the fundamental: a low-pass two octaves and more below
  // it takes it down by far more than 20 dB; the fundamental stays.
  const double open_ratio = PowerAt(open, 1600.0) / PowerAt(open, 200.0);
  const double dark_ratio = PowerAt(dark, 1600.0) / PowerAt(dark, 200.0);
  EXPECT_LT(dark_ratio, open_ratio * 0.01);
  EXPECT_GT(PowerAt(dark, 200.0), PowerAt(open, 200.0) * 0.3);
}

TEST_F(RenderTest, RetriggerStartsTheNoteAgainOnlyWhenTheValueMoves) {
  engine.Bank().Add(
      {.path = "event:/Test/Steps",
       .layers = {{.wave = Wave::Triangle,
                   .pitch = 800.0f,
                   .length = 0.03f,
                   .envelope = {.attack = 0.002f, .release = 0.02f}}},
       .loop = true,
       .parameters = {{.name = "Step",
                       .min = 0,
                       .max = 10,
                       .smoothing = 0.0f,  // each click at its own pitch
                       .drives = {{.drive = Drive::Retrigger, .value = 1.0f},
                                  {.drive = Drive::Pitch, .at_min = 0, .at_max = 10}}}}});
  AudioEmitter steps(engine, "event:/Test/Steps");
  steps.Play();
  EXPECT_GT(RootMeanSquare(Render(0.05)), 0.05f);  // the first click
  EXPECT_LT(Peak(Render(0.1)), 1e-3f);             // then quiet; the loop goes on
  steps.SetParameter("Step", 0.5f);                // moved less than 1: no click
  EXPECT_LT(Peak(Render(0.1)), 1e-3f);
  steps.SetParameter("Step", 2.0f);
  const std::vector<float> click = Left(Render(0.05));
  EXPECT_GT(RootMeanSquare(click), 0.05f);
  EXPECT_NEAR(PeakOf(click, SemitoneGrid(400.0, 36)), 800.0 * std::exp2(2.0 / 12.0), 1.0);
  EXPECT_TRUE(steps.IsPlaying());
}

TEST_F(RenderTest, ManyLoudVoicesStaySoftlyBelowFullScale) {
  engine.Bank().Add(
      {.path = "event:/Test/Loud",
       .layers = {{.wave = Wave::Square, .pitch = 97.0f, .gain = 4.0f, .length = kHeld}},
       .loop = true,
       .volume = 4.0f});
  std::vector<std::unique_ptr<AudioEmitter>> loud;
  for (int i = 0; i < 40; ++i) {
    loud.push_back(std::make_unique<AudioEmitter>(engine, "event:/Test/Loud"));
    loud.back()->Play();
  }
  const std::vector<float> out = Render(0.5);
  EXPECT_LE(Peak(out), 1.0f);
  EXPECT_GT(RootMeanSquare(out), 0.4f);  // limited, not muted
  EXPECT_GT(engine.GetMixer().LimitedFrames(), 20000);  // and it says so
}

TEST_F(RenderTest, WritesAFloatWavFile) {
  AudioEmitter tone(engine, "event:/Test/Tone");
  tone.Play();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "grimzel_render_test.wav";
  ASSERT_TRUE(renderer->RenderToWav(path.string(), 4800));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 4800u * 2u * 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(bytes[20], 3);  // IEEE float
  EXPECT_EQ(bytes[22], 2);  // stereo
  EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, kAudioSampleRate);
  float first_samples[64];
  std::memcpy(first_samples, bytes.data() + 44 + 4000 * 8, sizeof first_samples);
  EXPECT_GT(Peak(first_samples), 0.05f);
  std::filesystem::remove(path);
  EXPECT_FALSE(WriteWavFile("/nonexistent-folder/x.wav", first_samples));

  // A phone path lands below the external storage folder, like every file the game writes.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "grimzel_render_ext";
  std::filesystem::create_directories(root);
  const char* old_root = std::getenv("GRIMZEL_EXTERNAL_DIR");
  const std::string saved = old_root ? old_root : "";
  setenv("GRIMZEL_EXTERNAL_DIR", root.c_str(), 1);
  EXPECT_TRUE(WriteWavFile("/storage/emulated/0/tone.wav", first_samples));
  if (old_root) setenv("GRIMZEL_EXTERNAL_DIR", saved.c_str(), 1);
  else unsetenv("GRIMZEL_EXTERNAL_DIR");
  EXPECT_EQ(std::filesystem::file_size(root / "tone.wav"), 44u + sizeof first_samples);
  std::filesystem::remove_all(root);
}

TEST_F(RenderTest, RecordsWhatTheFrameClockAdvances) {
  AudioEmitter tone(engine, "event:/Test/Tone");
  renderer->SetRecording(true);
  tone.Play();
  for (int frame = 0; frame < 6; ++frame) engine.Update(1.0 / 60.0);
  EXPECT_EQ(renderer->Recording().size(), 6u * 800u * 2u);
  EXPECT_GT(RootMeanSquare(renderer->Recording()), 0.1f);
}

}  // namespace
}  // namespace gz
