// The tools of the four workshops: the makeup lamp, the sponge and brushes, painting and
// erasing, the shower, the face reset, and the two pulls of the pose and grimace workshops.

#include "content/models/bubble_model.h"
#include "content/sounds/detail/sound_groups.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel::detail {

using gz::Drive;
using gz::SoundFilter;
using gz::kHeld;
using gz::NoteHz;
using gz::Wave;

namespace {

void AddMakeupSounds(gz::SoundBank& bank) {
  // The lamp: a little "tink" as it switches on, then a warm hum. "Activation" 0 is on; at 1
  // the hum sinks and fades while the emitter's own fade-out finishes it. The hum's buzz is a
  // saw's harmonics around 900 Hz, which a tablet plays; a deep hum would not be heard there.
  bank.Add({
      .path = std::string(sound_events::kLamp),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("E6"),
                  .gain = 0.12f,
                  .length = 0.03f,
                  .envelope = Pluck(0.06f, 0.15f),
                  .glide = {.semitones = -5.0f, .time = 0.03f}},
                 {.wave = Wave::Saw,
                  .pitch = NoteHz("A3"),
                  .gain = 0.07f,
                  .length = kHeld,
                  .envelope = Swell(0.25f, 0.4f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 900.0f, .resonance = 0.9f},
                  .tremolo = {.rate = 0.5f, .depth = 0.2f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("A4"),
                  .gain = 0.05f,
                  .length = kHeld,
                  .envelope = Swell(0.3f, 0.4f),
                  .vibrato = {.rate = 5.0f, .depth = 0.1f}}},
      .loop = true,
      .fade_out = 0.6f,
      .volume = 2.04f,
      .parameters = {{.name = "Activation",
                      .smoothing = 0.3f,
                      .drives = {{.drive = Drive::Volume, .layer = 1, .at_min = 1, .at_max = 0},
                                 {.drive = Drive::Volume, .layer = 2, .at_min = 1, .at_max = 0},
                                 {.drive = Drive::Pitch, .layer = 1, .at_min = 0, .at_max = -5},
                                 {.drive = Drive::Pitch, .layer = 2, .at_min = 0, .at_max = -5}}}},
  });

  // The sponge: "scrub-scrub" with a tiny squeak. "StateSponge" opens the rubbing (1) and
  // closes it (0) while the loop itself keeps running.
  bank.Add({
      .path = std::string(sound_events::kSponge),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.26f,
                  .length = kHeld,
                  .envelope = Swell(0.05f, 0.12f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 900.0f, .resonance = 1.2f},
                  .tremolo = {.rate = 6.0f, .depth = 0.8f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("F#6"),
                  .gain = 0.03f,
                  .length = 0.06f,
                  .repeat = 0.33f,
                  .envelope = Pluck(0.06f, 0.05f),
                  .glide = {.semitones = -3.0f, .time = 0.05f},
                  .vibrato = {.rate = 12.0f, .depth = 1.0f}}},
      .loop = true,
      .fade_out = 0.2f,
      .volume = 2.09f,
      .parameters = {{.name = "StateSponge", .drives = {{.drive = Drive::Gate, .value = 0.5f}}}},
  });

  // Picking the sponge up: a wet "splosh" with a bloop.
  bank.Add({
      .path = std::string(sound_events::kSpongeSplash),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.2f,
                  .length = 0.2f,
                  .envelope = {.attack = 0.004f, .decay = 0.2f, .sustain = 0.4f, .release = 0.3f},
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 1400.0f, .envelope = 2.0f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("F4"),
                  .gain = 0.12f,
                  .length = 0.12f,
                  .envelope = Pluck(0.2f, 0.15f),
                  .glide = {.semitones = 7.0f, .time = 0.08f}}},
      .volume = 2.14f,
  });

  // A brush chosen: a bubbly "blup"; "BrushSize" 1 (small) is high, 3 (big) is low.
  bank.Add({
      .path = std::string(sound_events::kBrushPick),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("C5"),
                  .gain = 0.25f,
                  .length = 0.1f,
                  .envelope = Pluck(0.3f, 0.2f),
                  .glide = {.semitones = -5.0f, .time = 0.06f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("C6"),
                  .gain = 0.07f,
                  .length = 0.08f,
                  .envelope = Pluck(0.16f, 0.14f)}},
      .volume = 1.21f,
      .parameters = {{.name = "BrushSize",
                      .min = 1,
                      .max = 3,
                      .initial = 2,
                      .smoothing = 0.0f,
                      .drives = {{.drive = Drive::Pitch, .at_min = 7, .at_max = -7}}}},
  });

  // Painting: a soft "swish-swish" of a brush on skin.
  bank.Add({
      .path = std::string(sound_events::kPaint),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.2f,
                  .length = kHeld,
                  .envelope = Swell(0.05f, 0.15f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 2200.0f, .resonance = 0.8f},
                  .tremolo = {.rate = 3.0f, .depth = 0.45f}}},
      .loop = true,
      .fade_out = 0.15f,
      .volume = 2.37f,
  });

  // Erasing: a lower rubbing with a rubber's squeak now and then.
  bank.Add({
      .path = std::string(sound_events::kErase),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.2f,
                  .length = kHeld,
                  .envelope = Swell(0.04f, 0.12f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 700.0f, .resonance = 1.5f},
                  .tremolo = {.rate = 8.0f, .depth = 0.7f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("A6"),
                  .gain = 0.025f,
                  .start = 0.2f,
                  .length = 0.05f,
                  .repeat = 0.4f,
                  .envelope = Pluck(0.05f, 0.05f),
                  .vibrato = {.rate = 14.0f, .depth = 0.8f}}},
      .loop = true,
      .fade_out = 0.15f,
      .volume = 2.48f,
  });
}

void AddHairAndGrimaceSounds(gz::SoundBank& bank) {
  // The shower: a gentle stream with drops. "ActivateShower" 0 runs the water; at 1 it thins
  // out and fades while the emitter fades out.
  bank.Add({
      .path = std::string(sound_events::kShower),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.22f,
                  .length = kHeld,
                  .envelope = Swell(0.2f, 0.4f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 1500.0f, .resonance = 0.7f},
                  .tremolo = {.rate = 9.0f, .depth = 0.15f}},
                 {.wave = Wave::Sine,
                  .pitch = 900.0f,
                  .gain = 0.06f,
                  .length = 0.04f,
                  .repeat = 0.13f,
                  .envelope = Pluck(0.04f, 0.05f),
                  .glide = {.semitones = -7.0f, .time = 0.04f}},
                 {.wave = Wave::Sine,
                  .pitch = 1300.0f,
                  .gain = 0.04f,
                  .start = 0.07f,
                  .length = 0.03f,
                  .repeat = 0.21f,
                  .envelope = Pluck(0.03f, 0.05f),
                  .glide = {.semitones = -5.0f, .time = 0.03f}}},
      .loop = true,
      .fade_out = 0.8f,
      .volume = 2.09f,
      .parameters =
          {{.name = "ActivateShower",
            .smoothing = 0.35f,
            .drives = {{.drive = Drive::Volume, .at_min = 1, .at_max = 0},
                       {.drive = Drive::Cutoff, .layer = 0, .at_min = 0, .at_max = -1.5f}}}},
  });

  // A foam bubble bursting: a soft, round "plop" that rises, with a tiny wet tick on top.
  bank.Add({
      .path = std::string(models::kBubblePopEvent),
      .layers = {{.wave = Wave::Sine,
                  .pitch = 520.0f,
                  .gain = 0.3f,
                  .length = 0.07f,
                  .envelope = Pluck(0.05f, 0.04f),
                  .glide = {.semitones = 9.0f, .time = 0.06f}},
                 {.wave = Wave::Sine,
                  .pitch = 1400.0f,
                  .gain = 0.06f,
                  .start = 0.01f,
                  .length = 0.02f,
                  .envelope = Pluck(0.015f, 0.02f)}},
      .volume = 2.3f,
  });

  // The face put back to neutral: a "whoop" up and a happy "ding".
  bank.Add({
      .path = std::string(sound_events::kReset),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("C5"),
                  .gain = 0.2f,
                  .length = 0.2f,
                  .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.08f},
                  .glide = {.semitones = -12.0f, .time = 0.2f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("C6"),
                  .gain = 0.14f,
                  .start = 0.2f,
                  .length = 0.05f,
                  .envelope = Pluck(0.3f, 0.5f)},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("G6"),
                  .gain = 0.04f,
                  .start = 0.2f,
                  .length = 0.05f,
                  .envelope = Pluck(0.2f, 0.4f)}},
      .volume = 0.93f,
  });
}

void AddPullSounds(gz::SoundBank& bank) {
  // The roller blind of the face pull: one little wooden click per step, higher as the blind
  // goes up ("CurtainStep" runs from -1 at the bottom to 1 when it snaps back up). The click
  // rings a moment, so it is heard at an even level without a sharp peak.
  bank.Add({
      .path = std::string(sound_events::kCurtain),
      .layers = {{.wave = Wave::Triangle,
                  .pitch = 700.0f,
                  .gain = 0.25f,
                  .length = 0.04f,
                  .envelope = Pluck(0.16f, 0.12f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 3000.0f}},
                 {.wave = Wave::PinkNoise,
                  .gain = 0.06f,
                  .length = 0.02f,
                  .envelope = Pluck(0.06f, 0.05f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 2500.0f, .resonance = 1.5f}}},
      .volume = 1.98f,
      .parameters = {{.name = "CurtainStep",
                      .min = -1,
                      .max = 1,
                      .smoothing = 0.0f,
                      .drives = {{.drive = Drive::Retrigger, .value = 0.04f},
                                 {.drive = Drive::Pitch, .layer = 0, .at_min = -8, .at_max = 8},
                                 {.drive = Drive::Cutoff, .layer = 1, .at_min = -1, .at_max = 1}}}},
  });

  // The background pull: "SwitchBG" 0 is the grab ("tuk"), 1 the bottom reached ("thunk"),
  // 2 a new background ("whoosh, ta-da"). The thunk is a knock in the low mids: a deep boom
  // would be lost on a tablet's speaker.
  bank.Add({
      .path = std::string(sound_events::kBackground),
      .layers = {{.wave = Wave::Triangle,
                  .pitch = NoteHz("E4"),
                  .gain = 0.24f,
                  .length = 0.08f,
                  .envelope = Pluck(0.25f, 0.18f),
                  .glide = {.semitones = 5.0f, .time = 0.04f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("D4"),
                  .gain = 0.25f,
                  .length = 0.12f,
                  .envelope = Pluck(0.3f, 0.2f),
                  .glide = {.semitones = 7.0f, .time = 0.08f}},
                 {.wave = Wave::PinkNoise,
                  .gain = 0.1f,
                  .length = 0.05f,
                  .envelope = Pluck(0.12f, 0.1f),
                  .filter = {.mode = SoundFilter::BandPass, .cutoff = 700.0f, .resonance = 0.8f}},
                 {.wave = Wave::PinkNoise,
                  .gain = 0.08f,
                  .length = 0.22f,
                  .envelope = Swell(0.12f, 0.12f),
                  .filter = {.mode = SoundFilter::BandPass,
                             .cutoff = 800.0f,
                             .resonance = 1.5f,
                             .envelope = 1.5f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("C5"),
                  .gain = 0.15f,
                  .start = 0.15f,
                  .length = 0.08f,
                  .envelope = Pluck(0.15f, 0.15f)},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("G5"),
                  .gain = 0.15f,
                  .start = 0.27f,
                  .length = 0.15f,
                  .envelope = Pluck(0.3f, 0.35f),
                  .vibrato = {.rate = 6.0f, .depth = 0.3f, .delay = 0.1f}}},
      .volume = 1.60f,
      .parameters = {{.name = "SwitchBG",
                      .min = 0,
                      .max = 2,
                      .smoothing = 0.0f,
                      .drives = {{.drive = Drive::Select, .layer = 0, .value = 0},
                                 {.drive = Drive::Select, .layer = 1, .value = 1},
                                 {.drive = Drive::Select, .layer = 2, .value = 1},
                                 {.drive = Drive::Select, .layer = 3, .value = 2},
                                 {.drive = Drive::Select, .layer = 4, .value = 2},
                                 {.drive = Drive::Select, .layer = 5, .value = 2}}}},
  });
}

}  // namespace

void AddWorkshopSounds(gz::SoundBank& bank) {
  AddMakeupSounds(bank);
  AddHairAndGrimaceSounds(bank);
  AddPullSounds(bank);
}

}  // namespace grimzel::detail
