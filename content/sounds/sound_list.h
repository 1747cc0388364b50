#pragma once
// Every sound of the game, synthesised: one event for each emitter of the sound facade, plus the
// painting and erasing sounds. Made for small children: soft, round and a little silly; nothing
// sharp, nothing loud.

namespace gz {
class SoundBank;
}

namespace grimzel {

// Adds every event; call once at start-up, before the first scene plays a sound:
//   RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
void RegisterSounds(gz::SoundBank& bank);

// The levels the bank is mastered to: the loudest 400 ms of each sound (LUFS-M) as the sound
// survey measures it through the game's mix. Every group stays within kLevelTolerance of its
// level; tests/content/sounds holds the bank to it. Taps and pops lead, the face's voices sit
// just under them, the music lets a button be heard over it, and the rooms are a quiet bed.
inline constexpr float kOneShotLoudness = -24.0f;
inline constexpr float kFaceLoudness = -24.0f;
inline constexpr float kToolLoopLoudness = -26.0f;
inline constexpr float kMusicLoudness = -27.0f;
inline constexpr float kRoomLoudness = -31.0f;
inline constexpr float kLevelTolerance = 3.0f;

// The face sounds' voice: each workshop tunes them to its character. "VoicePitch" moves every
// note from kVoiceLowest to kVoiceHighest semitones (lower, the ear's band booms below what a
// small speaker plays; higher, the voices stand out of the mix); "VoiceBrightness" opens (1) or closes (0) the
// sounds' filters by half an octave, 0.5 leaving them as made.
inline constexpr const char* kVoicePitch = "VoicePitch";
inline constexpr const char* kVoiceBrightness = "VoiceBrightness";
inline constexpr float kVoiceLowest = -4.0f;
inline constexpr float kVoiceHighest = 6.0f;

}  // namespace grimzel
