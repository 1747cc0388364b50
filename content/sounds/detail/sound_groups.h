#pragma once
// The sound bank in groups, one file each, and the small shapes they share.
//
// Layer gains shape a sound; an event's volume is its mastering trim, set from what the sound
// survey (apps/sound_survey) measures so the event lands on its group's level in sound_list.h.
// After changing a sound, run the survey and set the trim again; tests/content/sounds checks.

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_event.h"

namespace grimzel::detail {

void AddFaceSounds(gz::SoundBank& bank);        // the stretchy manipulation sounds
void AddWorkshopSounds(gz::SoundBank& bank);    // lamp, shower, sponge, brushes, pulls, reset
void AddMenuSounds(gz::SoundBank& bank);        // buttons, options, selection, photo editor
void AddAmbienceAndMusic(gz::SoundBank& bank);  // the workshop ambience and the home music

// A plucked or tapped note: up at once, down to silence, a gentle tail.
constexpr gz::Envelope Pluck(float decay, float release = 0.12f) {
  return {.attack = 0.003f, .decay = decay, .sustain = 0.0f, .release = release};
}
// A note that swells in and out softly (pads, hums, washes).
constexpr gz::Envelope Swell(float attack, float release) {
  return {.attack = attack, .decay = 0.2f, .sustain = 1.0f, .release = release};
}

}  // namespace grimzel::detail
