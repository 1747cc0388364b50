// Each workshop tunes the face's sounds to its character, on the emitters that outlive the
// scenes, so the voice follows the character a child picks.

#include "content/scenes/detail/character_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/sounds/sound_list.h"
#include "engine/audio/sound_event_emitter.h"
#include "game/sound/sound_manager.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {
namespace {

TEST_P(CharacterSceneTest, TheFaceSoundsSpeakInTheCharactersVoice) {
  ASSERT_TRUE(SoundManager::instance);
  const float semitones = workshop::VoiceSemitones(character_.voice);
  EXPECT_NEAR(semitones, 12.0f * std::log2(character_.voice.pitch), 1e-4f);
  SoundManager& sounds = *SoundManager::instance;
  // The ears' band rings as low as a small speaker carries: its voice is its brightness only.
  for (auto* emitter :
       {&sounds.NoseEmitter, &sounds.EyelidEmitter, &sounds.EyebrowEmitter, &sounds.MouthEmitter})
    EXPECT_NEAR((*emitter)->GetParameter(kVoicePitch), semitones, 1e-4f) << (*emitter)->name();
  for (auto* emitter : {&sounds.EarEmitter, &sounds.NoseEmitter, &sounds.EyelidEmitter,
                        &sounds.EyebrowEmitter, &sounds.MouthEmitter}) {
    ASSERT_TRUE(*emitter);
    EXPECT_NEAR((*emitter)->GetParameter(kVoiceBrightness), character_.voice.brightness, 1e-4f)
        << (*emitter)->name();
  }
}

TEST(CharacterVoice, APitchOutOfReachKeepsTheVoiceInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(workshop::VoiceSemitones({.pitch = 0.0f}), 0.0f);
  EXPECT_EQ(workshop::VoiceSemitones({.pitch = -2.0f}), 0.0f);
  EXPECT_EQ(workshop::VoiceSemitones({.pitch = nan}), 0.0f);
  EXPECT_EQ(workshop::VoiceSemitones({.pitch = 100.0f}), kVoiceHighest);
  EXPECT_EQ(workshop::VoiceSemitones({.pitch = 0.01f}), kVoiceLowest);
  EXPECT_NEAR(workshop::VoiceSemitones({.pitch = 1.25f}), 12.0f * std::log2(1.25f), 1e-4f);
}

}  // namespace
}  // namespace grimzel::test
