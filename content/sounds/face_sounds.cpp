// The face, stretched: each part has its own rubbery voice that loops while a handle moves and
// stops when it is still, so a child hears which part they are pulling.

#include "content/sounds/detail/sound_groups.h"
#include "content/sounds/sound_list.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel::detail {

using gz::SoundFilter;
using gz::kHeld;
using gz::NoteHz;
using gz::Wave;

namespace {

// The character's voice on a face sound (sound_list.h): its pitch (unless `pitched` is false) and
// brightness; the defaults leave the sound as it is made.
gz::SoundEvent Voiced(gz::SoundEvent event, bool pitched = true) {
  if (pitched) {
    event.parameters.push_back(
        {.name = kVoicePitch,
         .min = kVoiceLowest,
         .max = kVoiceHighest,
         .initial = 0.0f,
         .drives = {{.drive = gz::Drive::Pitch, .at_min = kVoiceLowest, .at_max = kVoiceHighest}}});
  }
  event.parameters.push_back(
      {.name = kVoiceBrightness,
       .min = 0.0f,
       .max = 1.0f,
       .initial = 0.5f,
       .drives = {{.drive = gz::Drive::Cutoff, .at_min = -0.5f, .at_max = 0.5f}}});
  return event;
}

}  // namespace

void AddFaceSounds(gz::SoundBank& bank) {
  // Ears: a rubber band pulled long, "bwoing" after "bwoing", over a wobbling hum. The band's
  // low D rings through a resonance that sweeps up from the mids, where a small speaker still
  // plays it; the hum sits an octave up for the same reason. The voice only brightens or softens
  // it: both already ring as low as a small speaker carries.
  bank.Add(Voiced({
      .path = std::string(sound_events::kEar),
      .layers = {{.wave = Wave::Saw,
                  .pitch = NoteHz("D3"),
                  .gain = 0.13f,
                  .length = 0.2f,
                  .repeat = 0.32f,
                  .envelope = {.attack = 0.01f, .decay = 0.15f, .sustain = 0.4f, .release = 0.1f},
                  .filter = {.mode = SoundFilter::BandPass,
                             .cutoff = 700.0f,
                             .resonance = 2.5f,
                             .envelope = 1.0f},
                  .glide = {.semitones = 5.0f, .time = 0.2f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("D4"),
                  .gain = 0.04f,
                  .length = kHeld,
                  .envelope = Swell(0.08f, 0.15f),
                  .vibrato = {.rate = 6.0f, .depth = 0.6f}}},
      .loop = true,
      .fade_out = 0.15f,
      .volume = 2.40f,
  }, /*pitched=*/false));

  // Nose: a squeaky little honk, like pressing a clown's nose, again and again.
  bank.Add(Voiced({
      .path = std::string(sound_events::kNose),
      .layers = {{.wave = Wave::Square,
                  .pitch = NoteHz("G4"),
                  .gain = 0.08f,
                  .pulse_width = 0.3f,
                  .length = 0.16f,
                  .repeat = 0.26f,
                  .envelope = {.attack = 0.008f, .decay = 0.08f, .sustain = 0.6f, .release = 0.08f},
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 1200.0f, .resonance = 2.0f},
                  .glide = {.semitones = -4.0f, .time = 0.14f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("G5"),
                  .gain = 0.03f,
                  .length = kHeld,
                  .envelope = Swell(0.05f, 0.1f),
                  .vibrato = {.rate = 9.0f, .depth = 0.5f}}},
      .loop = true,
      .fade_out = 0.12f,
      .volume = 2.37f,
  }));

  // Eyelids: quick soft blinks, "blip-blip", light as a feather.
  bank.Add(Voiced({
      .path = std::string(sound_events::kEyelid),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("B5"),
                  .gain = 0.1f,
                  .length = 0.04f,
                  .repeat = 0.16f,
                  .envelope = Pluck(0.05f, 0.06f),
                  .glide = {.semitones = 7.0f, .time = 0.05f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("F#6"),
                  .gain = 0.035f,
                  .start = 0.08f,
                  .length = 0.03f,
                  .repeat = 0.16f,
                  .envelope = Pluck(0.04f, 0.05f)}},
      .loop = true,
      .fade_out = 0.1f,
      .volume = 3.39f,
  }));

  // Eyebrows: a cheeky upward "zwip", like a raised eyebrow sounds in a cartoon.
  bank.Add(Voiced({
      .path = std::string(sound_events::kEyebrow),
      .layers = {{.wave = Wave::Triangle,
                  .pitch = NoteHz("C5"),
                  .gain = 0.14f,
                  .length = 0.12f,
                  .repeat = 0.28f,
                  .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.08f},
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 2500.0f},
                  .glide = {.semitones = -9.0f, .time = 0.12f}}},
      .loop = true,
      .fade_out = 0.12f,
      .volume = 2.02f,
  }));

  // Mouth: a big rubbery "wah-wah-wah" that wobbles as the lips stretch.
  bank.Add(Voiced({
      .path = std::string(sound_events::kMouth),
      .layers = {{.wave = Wave::Saw,
                  .pitch = NoteHz("G3"),
                  .gain = 0.1f,
                  .length = kHeld,
                  .envelope = Swell(0.06f, 0.15f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 800.0f, .resonance = 4.0f},
                  .vibrato = {.rate = 4.0f, .depth = 1.2f},
                  .tremolo = {.rate = 4.0f, .depth = 0.35f}},
                 // The body underneath, an octave under the voice: felt more than heard.
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("G3"),
                  .gain = 0.04f,
                  .length = kHeld,
                  .envelope = Swell(0.06f, 0.15f)}},
      .loop = true,
      .fade_out = 0.15f,
      .volume = 1.50f,
  }));
}

}  // namespace grimzel::detail
