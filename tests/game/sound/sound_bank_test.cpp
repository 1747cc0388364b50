// The game's sound bank rendered offline: every event the facade plays exists, sounds, and stays
// soft, and each parameter audibly does what its name says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "content/sounds/sound_list.h"
#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/offline_audio_renderer.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel {
namespace {

namespace paths = sound_events;

class SoundBankTest : public ::testing::Test {
 protected:
  SoundBankTest() {
    renderer = static_cast<gz::OfflineAudioRenderer*>(
        &engine.SetOutput(std::make_unique<gz::OfflineAudioRenderer>()));
    RegisterSounds(engine.Bank());
  }

  // The left channel of `seconds` of one event, played with these parameter values, after
  // `skip` seconds have been rendered and dropped.
  std::vector<float> Render(std::string_view path,
                            std::vector<std::pair<const char*, float>> values, double seconds,
                            double skip = 0.0) {
    gz::AudioEmitter emitter(engine, path);
    for (auto& [name, value] : values) emitter.SetParameter(name, value);
    emitter.Play();
    if (skip > 0.0) renderer->RenderSeconds(skip);
    const std::vector<float> stereo = renderer->RenderSeconds(seconds);
    emitter.Stop();
    renderer->RenderSeconds(0.05);
    std::vector<float> left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
  }

  gz::AudioEngine engine;
  gz::OfflineAudioRenderer* renderer = nullptr;
};

float Rms(std::span<const float> x) {
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

float Peak(std::span<const float> x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

// Power of one frequency (Goertzel), normalised by length.
double PowerAt(std::span<const float> x, double hz) {
  const double w = 2.0 * 3.14159265358979 * hz / gz::kAudioSampleRate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float v : x) {
    const double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(x.size()) * x.size());
}

// Zero crossings per second: a rough pitch for a sound made of one tone.
double CrossingsPerSecond(std::span<const float> x) {
  int n = 0;
  for (size_t i = 1; i < x.size(); ++i) n += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
  return n * gz::kAudioSampleRate / static_cast<double>(x.size());
}

TEST_F(SoundBankTest, EveryEventOfTheGameSoundsAndStaysSoft) {
  for (std::string_view path : paths::kAll) {
    SCOPED_TRACE(std::string(path));
    ASSERT_TRUE(engine.Bank().Contains(path));
    // The sponge only rubs with its gate open; everything else sounds as it starts.
    const std::vector<float> sound =
        path == paths::kSponge ? Render(path, {{"StateSponge", 1.0f}}, 1.0) : Render(path, {}, 1.0);
    EXPECT_GT(Rms(sound), 2e-3f);
    EXPECT_LT(Peak(sound), 0.5f);  // never a loud or harsh peak
  }
  EXPECT_EQ(engine.Bank().Size(), std::size(paths::kAll));
}

// Each row: an event, a parameter at two values, and a measure that must grow from the first
// to the second.
struct ParameterCase {
  const char* what;
  std::string_view path;
  const char* parameter;
  float low, high;
  double seconds, skip;
  std::function<double(std::span<const float>)> measure;
};

TEST_F(SoundBankTest, ParametersDoWhatTheirNamesSay) {
  const auto loudness = [](std::span<const float> x) { return static_cast<double>(Rms(x)); };
  const auto quietness = [](std::span<const float> x) { return 1.0 / (1e-6 + Rms(x)); };
  const auto power_at = [](double hz) {
    return [hz](std::span<const float> x) { return PowerAt(x, hz); };
  };
  const ParameterCase cases[] = {
      {"the brush's pitch falls with its size", paths::kBrushPick, "BrushSize", 3, 1, 0.05, 0.0,
       CrossingsPerSecond},
      {"the blind clicks higher as it goes up", paths::kCurtain, "CurtainStep", -0.8f, 0.8f, 0.02,
       0.0, CrossingsPerSecond},
      {"the sponge rubs only while its gate is open", paths::kSponge, "StateSponge", 0, 1, 0.5, 0.3,
       loudness},
      {"the lamp hum fades as it is switched off", paths::kLamp, "Activation", 0, 1, 0.5, 1.0,
       quietness},
      {"the water fades as the shower stops", paths::kShower, "ActivateShower", 0, 1, 0.5, 1.0,
       quietness},
      {"room 4 is the pose workshop's drone", paths::kAmbience, "Room", 1, 4, 3.0, 1.0,
       power_at(gz::NoteHz("C4"))},
      {"room 5 is the photo studio's ticking", paths::kAmbience, "Room", 2, 5, 6.0, 0.0,
       power_at(1200.0)},
      {"the photo mix brings in the music box", paths::kAmbience, "SwitchToPhoto", 0, 1, 6.0, 0.0,
       power_at(gz::NoteHz("E6"))},
      {"a changed background plays its ta-da", paths::kBackground, "SwitchBG", 0, 2, 0.6, 0.0,
       power_at(gz::NoteHz("G5"))},
      {"the bottom of the pull thunks low", paths::kBackground, "SwitchBG", 0, 1, 0.15, 0.0,
       power_at(gz::NoteHz("D4"))},
  };
  for (const ParameterCase& c : cases) {
    const double low = c.measure(Render(c.path, {{c.parameter, c.low}}, c.seconds, c.skip));
    const double high = c.measure(Render(c.path, {{c.parameter, c.high}}, c.seconds, c.skip));
    EXPECT_GT(high, low * 2.0) << c.what << ": " << low << " -> " << high;
  }
}

TEST_F(SoundBankTest, TheFaceSoundsAreDistinct) {
  const std::string_view face[] = {paths::kEar, paths::kNose, paths::kEyelid, paths::kEyebrow,
                                   paths::kMouth};
  std::vector<double> pitches;
  for (std::string_view path : face) pitches.push_back(CrossingsPerSecond(Render(path, {}, 1.0)));
  for (size_t i = 0; i < pitches.size(); ++i)
    for (size_t j = i + 1; j < pitches.size(); ++j)
      EXPECT_GT(std::fabs(pitches[i] - pitches[j]), 0.08 * std::max(pitches[i], pitches[j]))
          << face[i] << " and " << face[j] << " sound alike";
}

}  // namespace
}  // namespace grimzel
