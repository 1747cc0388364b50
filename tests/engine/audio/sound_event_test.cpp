/*
 * Checks how sound events turn notation into numbers and how the bank cleans up what it stores.
 * Note names become hertz, and layers or patterns become a length in seconds, without a bank. The
 * bank tests then pass in a definition, read the stored one through the reference that Add
 * returns, and look for the messages in a LogCapture that has to exist before Add runs.
 */
#include "engine/audio/sound_event.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

namespace gz {
namespace {

// A4 is the anchor: C4 lies nine semitones below, 440 * 2^(-9/12) = 261.6256. Sharps and flats
// meet on one pitch, and lower case and negative octaves parse. An unknown letter, a missing
// octave or trailing text gives 0.
TEST(SoundEvent, NoteNamesGiveEqualTemperedPitches) {
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440.0f},     {"A3", 220.0f},     {"C4", 261.6256f}, {"C#4", 277.1826f},
               {"Db4", 277.1826f}, {"Bb2", 116.5409f}, {"c5", 523.2511f}, {"C-1", 8.1758f},
               {"H4", 0.0f},       {"A", 0.0f},        {"A#", 0.0f},      {"A4x", 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(NoteHz(c.name), c.hz, 0.01f) << c.name;
  EXPECT_NEAR(Transpose(440.0f, 12.0f), 880.0f, 1e-3f);
  EXPECT_NEAR(Transpose(440.0f, -24.0f), 110.0f, 1e-3f);
}

TEST(SoundEvent, LengthCountsStartsNotesAndReleases) {
  // The layer that ends last decides: 0.5 + 0.25 = 0.75 s against 0.5 + 0.2 + 0.3 = 1.0 s.
  SoundEvent one_shot{.layers = {{.length = 0.5f, .envelope = {.release = 0.25f}},
                                 {.start = 0.5f, .length = 0.2f, .envelope = {.release = 0.3f}}}};
  EXPECT_DOUBLE_EQ(one_shot.Length(), 1.0);
  // 120 bpm, 4 steps a beat: 0.125 s a step. The held D4 starts at step 2 for 3 steps (gate
  // 0.8 = 0.3 s), then releases 0.1 s: 0.25 + 0.3 + 0.1 = 0.65 s; the pattern is 8 steps (1 s).
  SoundEvent music{.sequence = {.tempo = 120.0f,
                                .tracks = {{.instrument = {.envelope = {.release = 0.1f}},
                                            .pattern = "C4 . D4 - - . . ."}}}};
  EXPECT_NEAR(music.Length(), 1.0, 1e-9);
  music.sequence.tracks[0].pattern = "C4 . . . . . . D4 - -";
  // D4 at step 7 (0.875 s) held 3 steps: 0.875 + 0.3 + 0.1 = 1.275 s, past the 10-step pass.
  EXPECT_NEAR(music.Length(), 1.275, 1e-9);
  // Looping alone makes the length infinite, even with no layers.
  EXPECT_TRUE(std::isinf(SoundEvent{.loop = true}.Length()));
}

TEST(SoundBank, RepairsBadContentAndSaysWhat) {
  LogCapture log;
  SoundBank bank;
  const SoundEvent& e = bank.Add({
      .path = "event:/Test/Bad",
      .layers = {{.length = kHeld, .envelope = {.sustain = 3.0f}}},
      .sequence = {.tracks = {{.pattern = "C4 Q9 E4"}}},
      .parameters = {{.name = "Size",
                      .min = 5,
                      .max = 1,
                      .initial = 9,
                      .drives = {{.drive = Drive::Pitch, .layer = 4}}}},
  });
  EXPECT_TRUE(log.Contains("is held, but the event does not loop"));
  EXPECT_TRUE(log.Contains("\"Q9\" is not a note"));
  EXPECT_TRUE(log.Contains("drives layer 4, which does not exist"));
  // A held layer would never end in a one-shot, so it gets one second instead.
  EXPECT_FLOAT_EQ(e.layers[0].length, 1.0f);
  EXPECT_FLOAT_EQ(e.layers[0].envelope.sustain, 1.0f);
  ASSERT_EQ(e.sequence.tracks[0].notes.size(), 2u);  // C4 and E4; the bad step rests
  // E4 stays at step 2, so dropping Q9 does not shift later notes; the length still counts all
  // three steps.
  EXPECT_EQ(e.sequence.tracks[0].notes[1].step, 2);
  EXPECT_EQ(e.sequence.length, 3);
  // The reversed range 5..1 is swapped first; the start value 9 is then limited to the new
  // maximum, 5.
  EXPECT_FLOAT_EQ(e.parameters[0].min, 1.0f);
  EXPECT_FLOAT_EQ(e.parameters[0].max, 5.0f);
  EXPECT_FLOAT_EQ(e.parameters[0].initial, 5.0f);
  EXPECT_TRUE(e.parameters[0].drives.empty());
  EXPECT_EQ(bank.Find("event:/Test/Bad"), &e);
  EXPECT_EQ(bank.Find("event:/Test/bad"), nullptr);  // paths compare exactly
}

TEST(SoundBank, ReAddingAPathReplacesItButKeepsTheOldDefinitionAlive) {
  LogCapture log;
  SoundBank bank;
  const SoundEvent& first = bank.Add({.path = "event:/A", .volume = 0.5f});
  const SoundEvent& second = bank.Add({.path = "event:/A", .volume = 0.25f});
  EXPECT_TRUE(log.Contains("added twice"));
  EXPECT_EQ(bank.Find("event:/A"), &second);
  EXPECT_FLOAT_EQ(first.volume, 0.5f);  // still readable by voices that play it
  // Size counts paths, not the replaced definition that is still kept.
  EXPECT_EQ(bank.Size(), 1u);
}

}  // namespace
}  // namespace gz
