#pragma once
// The sound survey: every event of a bank rendered offline at each useful value of its
// parameters and measured (sound_analysis.h), plus a busy mix of many sounds at once. The
// sound_survey tool prints it; tests hold the bank to it.
//
//   const std::vector<SurveyRow> rows = SurveyBank(bank);
//   std::cout << FormatSurvey(rows, RenderBusyMix(bank));
//
// A parameter's useful values are read from what it drives:
//   Select          every value it selects (each room, each variant)
//   Gate            its maximum: the gate open (closed is silence by design)
//   anything else   its minimum, initial value and maximum, leaving out an end at which a
//                   Volume drive reaches 0 (that end only fades the sound away)
// Each row changes one parameter and keeps the others at their base (the initial value, or
// open for a gate), so an event without parameters has one row and no row repeats another.
//
// Rendering goes through a mixer of its own with the game's master volume, so the figures are
// what the game sends to the speaker. A one-shot renders to its end; a loop renders one pass of
// its sequence and a second more (or a few seconds without a sequence), and its seams — where
// the sequence starts again, where a repeating note first comes back — are checked for jumps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_analysis.h"

namespace gz {

struct SurveyDef {
  float master_volume = MixerDef{}.master_volume;
  // Loops are rendered at most this long; shorter spans make a quicker, rougher survey.
  double max_loop_seconds = 12.0;
  // Loops without a sequence, and the time a sequence gets after its first pass.
  double loop_seconds = 3.0;
  double after_pass_seconds = 1.0;
  // A loop's quiet stretches are counted after this much of it: a bed that swells in over a
  // second is not a silent room.
  double settle_seconds = 1.0;
  double busy_tap_seconds = 0.1;  // between two one-shots of the busy mix
  bool keep_samples = false;      // keep each row's render (to write it out and listen)
};

struct SurveyRow {
  std::string path;
  std::vector<AudioParameterValue> values;  // every parameter, as rendered
  std::string varied;                       // "Room=3"; empty for an event without parameters
  bool loop = false;
  SoundMeasurement sound;
  int seams = 0;               // seams checked (loops only)
  float seam_jump = 0.0f;      // the largest JumpRatioAt over them: near or below 1 is seamless
  std::vector<float> samples;  // the render, interleaved, with SurveyDef::keep_samples
};

// The useful values of one parameter of an event (see above), in rising order.
std::vector<float> UsefulValues(const SoundEvent& event, int parameter);

std::vector<SurveyRow> SurveyBank(const SoundBank& bank, const SurveyDef& def = {});

// Every one-shot of the bank started one after another, a tap every SurveyDef::busy_tap_seconds
// (faster than a child taps), over each sequenced loop in turn (the music, an ambience); the
// figures are those of the loudest of these mixes, limiter frames and clicks of all of them.
struct BusyMix {
  std::string bed;  // the loop under the loudest mix
  int sounds = 0;
  double seconds = 0.0;
  float peak_dbfs = kSilenceDb;
  float loudness_max = kSilenceDb;
  int64_t limited_frames = 0;  // frames the master limiter had to turn down
  int clicks = 0;
};
BusyMix RenderBusyMix(const SoundBank& bank, const SurveyDef& def = {});

// One line per row under a header, then the busy mix: the table the tool prints.
std::string FormatSurvey(const std::vector<SurveyRow>& rows, const BusyMix& mix);

}  // namespace gz
