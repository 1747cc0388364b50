// The survey over a small bank: which values of a parameter it renders, one row per setting,
// one-shots to their end and loops with their seams checked, and a busy mix that counts what
// the limiter did.

#include "engine/audio/sound_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"

namespace gz {
namespace {

// Builds a looping event with two held layers, so a Select drive has two layers to choose between.
// The loop matters: in a one-shot the bank would cut a held layer to a fixed length.
SoundEvent Tone(std::string path, std::vector<Parameter> parameters = {}) {
  return {.path = std::move(path),
          .layers = {{.pitch = 660.0f, .gain = 0.3f, .length = kHeld},
                     {.pitch = 880.0f, .gain = 0.3f, .length = kHeld}},
          .loop = true,
          .parameters = std::move(parameters)};
}

// A setting is worth rendering if it can sound different and is not silent. Room 2 is skipped
// because no layer selects it, and a gate at 0.5 leaves only the open end. A silent volume end is
// dropped unless it is the initial value, and an initial value equal to an end is listed once.
TEST(SoundSurveyTest, UsefulValuesFollowWhatAParameterDrives) {
  struct Case {
    const char* what;
    Parameter parameter;
    std::vector<float> values;
  } cases[] = {
      {"select: each value",
       {.name = "Room",
        .min = 1,
        .max = 3,
        .initial = 1,
        .drives = {{.drive = Drive::Select, .layer = 0, .value = 3},
                   {.drive = Drive::Select, .layer = 1, .value = 1}}},
       {1, 3}},
      {"gate: open", {.name = "On", .drives = {{.drive = Drive::Gate, .value = 0.5f}}}, {1}},
      {"pitch: ends and start",
       {.name = "Size",
        .min = 1,
        .max = 3,
        .initial = 2,
        .drives = {{.drive = Drive::Pitch, .at_min = 7, .at_max = -7}}},
       {1, 2, 3}},
      {"volume to 0: that end left out",
       {.name = "Off", .drives = {{.drive = Drive::Volume, .at_min = 1, .at_max = 0}}},
       {0}},
      {"volume to 0 at the start: the start stays",
       {.name = "Fade",
        .initial = 0,
        .drives = {{.drive = Drive::Volume, .at_min = 0, .at_max = 1}}},
       {0, 1}},
  };
  for (const Case& c : cases) {
    const SoundEvent event = Tone("event:/T", {c.parameter});
    EXPECT_EQ(UsefulValues(event, 0), c.values) << c.what;
  }
  // With no parameters, index 0 is out of range and must give an empty list.
  EXPECT_TRUE(UsefulValues(Tone("event:/T"), 0).empty());
}

TEST(SoundSurveyTest, RendersOneRowPerSettingAndMeasuresIt) {
  SoundBank bank;
  bank.Add({.path = "event:/Pop",
            .layers = {
                {.pitch = 880.0f, .gain = 0.4f, .length = 0.1f, .envelope = {.release = 0.05f}}}});
  // Parameters are varied one at a time while the others stay at their initial values. That gives
  // Room=1 and Room=2 with Dim at 0, then Dim=1 with Room at 1; Room=2 with Dim=1 is not rendered.
  bank.Add(
      Tone("event:/Rooms",
           {{.name = "Room",
             .min = 1,
             .max = 2,
             .initial = 1,
             .drives = {{.drive = Drive::Select, .layer = 0, .value = 1},
                        {.drive = Drive::Select, .layer = 1, .value = 2}}},
            {.name = "Dim", .drives = {{.drive = Drive::Volume, .at_min = 1, .at_max = 0.5f}}}}));
  bank.Add({.path = "event:/Tune",
            .sequence = {.tempo = 120.0f,
                         .tracks = {{.instrument = {.wave = Wave::Triangle, .pitch = 500.0f},
                                     .pattern = "x - x -"}}},
            .loop = true});
  const std::vector<SurveyRow> rows = SurveyBank(bank, {.after_pass_seconds = 0.5});
  std::vector<std::string> names;
  for (const SurveyRow& r : rows) names.push_back(r.path + " " + r.varied);
  // Room=1 and Dim=0 are the same setting: it appears once.
  EXPECT_EQ(names,
            (std::vector<std::string>{"event:/Pop ", "event:/Rooms Room=1", "event:/Rooms Room=2",
                                      "event:/Rooms Dim=1", "event:/Tune "}));
  ASSERT_EQ(rows.size(), 5u);
  // The note's 0.1 s plus its 0.05 s release.
  EXPECT_NEAR(rows[0].sound.seconds, 0.15, 0.01);  // a one-shot to its very end
  EXPECT_FALSE(rows[0].loop);
  // 0.4, 3 dB down on each side in the centre, through the game's master of 0.8: -12.9 dBFS.
  EXPECT_NEAR(rows[0].sound.peak_dbfs, -12.9f, 0.3f);
  // Both rows have Room at 1, so the same layer sounds and only Dim differs. Halving the volume is
  // 20 * log10(2), about 6 dB.
  EXPECT_NEAR(rows[1].sound.loudness_max - rows[3].sound.loudness_max, 6.0f, 0.3f);  // dimmed
  // A row carries the value of each parameter in definition order, not just the varied one, so Dim
  // is at index 1.
  EXPECT_EQ(rows[3].values[1].name, "Dim");
  EXPECT_EQ(rows[3].values[1].value, 1.0f);
  // The tune: one pass (half a second at 120 bpm) and half a second more; its seam is checked.
  EXPECT_NEAR(rows[4].sound.seconds, 1.0, 0.01);
  // The pattern restarts at 0.5 s, inside the render; the stop at 1.0 s is not counted as a second
  // seam.
  EXPECT_EQ(rows[4].seams, 1);
  EXPECT_LT(rows[4].seam_jump, 2.0f);
  for (const SurveyRow& r : rows) EXPECT_EQ(r.sound.clicks, 0) << r.path;
  EXPECT_NE(FormatSurvey(rows, {}).find("Rooms"), std::string::npos);
}

TEST(SoundSurveyTest, ABusyMixReportsTheLimiterWhenTooMuchPlaysAtOnce) {
  SoundBank quiet, loud;
  for (SoundBank* bank : {&quiet, &loud}) {
    // The banks differ only in gain, so any difference in the limiter's work comes from level
    // alone.
    const float gain = bank == &loud ? 1.0f : 0.02f;
    for (int i = 0; i < 6; ++i)
      bank->Add({.path = "event:/Shot" + std::to_string(i),
                 .layers = {{.wave = Wave::Triangle,
                             .pitch = 300.0f + 70.0f * i,
                             .gain = gain,
                             .length = 0.4f}}});
    bank->Add({.path = "event:/Music",
               .sequence = {.tempo = 120.0f,
                            .tracks = {{.instrument = {.pitch = 440.0f, .gain = gain},
                                        .pattern = "x x x x"}}},
               .loop = true});
  }
  const BusyMix calm = RenderBusyMix(quiet);
  EXPECT_EQ(calm.bed, "event:/Music");
  // The six shots and the looping music, which serves as the bed.
  EXPECT_EQ(calm.sounds, 7);
  // If one of each peaked together in the centre, the sum would be 7 * 0.02 * 0.707 * 0.8 = 0.079,
  // about -22 dBFS.
  EXPECT_LT(calm.peak_dbfs, -20.0f);
  EXPECT_EQ(calm.limited_frames, 0);
  const BusyMix busy = RenderBusyMix(loud);
  // At gain 1 the same sum is near 4, far over full scale, so the limiter has to act.
  EXPECT_GT(busy.limited_frames, 0);
  // Limiting must still leave the mix loud; a peak far below full scale would mean it was turned
  // down too much.
  EXPECT_GT(busy.peak_dbfs, -3.5f);
  EXPECT_NE(FormatSurvey({}, busy).find("limiter on"), std::string::npos);
}

}  // namespace
}  // namespace gz
