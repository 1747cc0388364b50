// The sound bank as a child's tablet plays it: every event rendered offline at each useful
// parameter value and measured (the sound survey, as apps/sound_survey prints it). Nothing
// clips, clicks or jumps at a loop's seam, every sound carries on a small speaker, the groups
// sit at the levels the bank is mastered to, every room has a bed, and a busy mix keeps its
// headroom.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_list.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_survey.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel {
namespace {

namespace paths = sound_events;
using gz::SurveyRow;

struct Survey {
  std::unique_ptr<gz::SoundBank> bank = std::make_unique<gz::SoundBank>();
  std::vector<SurveyRow> rows;
  gz::BusyMix busy;
};

// Rendered once for every test here: about a minute of sound.
const Survey& TheSurvey() {
  static const Survey survey = [] {
    Survey s;
    RegisterSounds(*s.bank);
    s.rows = gz::SurveyBank(*s.bank);
    s.busy = gz::RenderBusyMix(*s.bank);
    return s;
  }();
  return survey;
}

std::string Name(const SurveyRow& row) {
  return row.path + (row.varied.empty() ? "" : " " + row.varied);
}

bool IsRoom(const SurveyRow& r) {
  return r.path == paths::kAmbience && r.varied.rfind("Room=", 0) == 0;
}
bool IsFace(const SurveyRow& r) {
  for (std::string_view face :
       {paths::kEar, paths::kNose, paths::kEyelid, paths::kEyebrow, paths::kMouth})
    if (r.path == face) return true;
  return false;
}
bool IsMusic(const SurveyRow& r) { return r.path == paths::kHomeMusic; }
bool IsOneShot(const SurveyRow& r) { return !r.loop; }
bool IsToolLoop(const SurveyRow& r) {
  return r.loop && !IsFace(r) && !IsMusic(r) && r.path != paths::kAmbience;
}

TEST(SoundLevelsTest, TheSurveyCoversEveryEventTheGamePlays) {
  const Survey& s = TheSurvey();
  for (std::string_view path : paths::kAll)
    EXPECT_TRUE(std::any_of(s.rows.begin(), s.rows.end(), [&](const SurveyRow& r) {
      return r.path == path;
    })) << path;
  EXPECT_EQ(std::count_if(s.rows.begin(), s.rows.end(), IsRoom), 5);
}

TEST(SoundLevelsTest, EverySoundIsCleanAndCarriesOnASmallSpeaker) {
  for (const SurveyRow& r : TheSurvey().rows) {
    SCOPED_TRACE(Name(r));
    EXPECT_LT(r.sound.peak_dbfs, -6.0f);  // on its own it leaves the mix its headroom
    EXPECT_EQ(r.sound.clicks, 0);
    if (r.seams > 0) EXPECT_LT(r.seam_jump, 2.0f);
    // A phone or tablet speaker gives back little below 300 Hz: the pitch must live above it.
    EXPECT_LT(r.sound.bands.low, 0.5f);
    EXPECT_LT(r.sound.bands.high, 0.25f);  // soft, not hissing
  }
}

TEST(SoundLevelsTest, EachGroupSitsAtItsLevel) {
  struct Group {
    const char* name;
    std::function<bool(const SurveyRow&)> member;
    float level;
  } groups[] = {
      {"one-shots", IsOneShot, kOneShotLoudness},
      {"face", IsFace, kFaceLoudness},
      {"tool loops", IsToolLoop, kToolLoopLoudness},
      {"music", IsMusic, kMusicLoudness},
      {"rooms", IsRoom, kRoomLoudness},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    int members = 0;
    for (const SurveyRow& r : TheSurvey().rows) {
      if (!g.member(r)) continue;
      ++members;
      EXPECT_NEAR(r.sound.loudness_max, g.level, kLevelTolerance) << Name(r);
    }
    EXPECT_GT(members, 0);
  }
}

TEST(SoundLevelsTest, EveryRoomHasAContinuousBed) {
  for (const SurveyRow& r : TheSurvey().rows) {
    if (!IsRoom(r)) continue;
    SCOPED_TRACE(Name(r));
    EXPECT_LT(r.sound.quiet.share, 0.05f);
    EXPECT_LT(r.sound.quiet.longest_seconds, 0.1);
  }
}

TEST(SoundLevelsTest, ABusyMixKeepsItsHeadroom) {
  const gz::BusyMix& mix = TheSurvey().busy;
  EXPECT_GT(mix.sounds, 10);
  EXPECT_LE(mix.peak_dbfs, -6.0f) << "over " << mix.bed;
  EXPECT_EQ(mix.limited_frames, 0);
  EXPECT_EQ(mix.clicks, 0);
}

}  // namespace
}  // namespace grimzel
