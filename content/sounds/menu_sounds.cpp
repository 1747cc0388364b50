// Buttons and menus: the character selection, the options panel, the photo editor's stickers
// and text. Short, round and friendly; every one is over in well under a second.

#include "content/sounds/detail/sound_groups.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel::detail {

using gz::SoundFilter;
using gz::NoteHz;
using gz::Wave;

namespace {

// A soft bell note: a sine with a long gentle tail.
gz::Layer Bell(const char* note, float gain, float start, float tail = 0.3f) {
  return {.wave = Wave::Sine,
          .pitch = NoteHz(note),
          .gain = gain,
          .start = start,
          .length = 0.05f,
          .envelope = Pluck(tail, tail)};
}

void AddHomeSounds(gz::SoundBank& bank) {
  // Any ordinary button: a small round "pop".
  bank.Add({
      .path = std::string(sound_events::kButton),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("E5"),
                  .gain = 0.25f,
                  .length = 0.07f,
                  .envelope = Pluck(0.2f, 0.16f),
                  .glide = {.semitones = -12.0f, .time = 0.04f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("E6"),
                  .gain = 0.06f,
                  .length = 0.05f,
                  .envelope = Pluck(0.14f, 0.12f)}},
      .volume = 1.44f,
  });

  // The options panel opens: "ta-dum", upwards.
  bank.Add({
      .path = std::string(sound_events::kHomeOption),
      .layers = {{.wave = Wave::Triangle,
                  .pitch = NoteHz("G4"),
                  .gain = 0.18f,
                  .length = 0.08f,
                  .envelope = Pluck(0.12f, 0.1f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 3000.0f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("C5"),
                  .gain = 0.18f,
                  .start = 0.1f,
                  .length = 0.15f,
                  .envelope = Pluck(0.25f, 0.2f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 3000.0f}},
                 Bell("C6", 0.05f, 0.1f)},
      .volume = 1.76f,
  });

  // A check box: "tick-tock".
  bank.Add({
      .path = std::string(sound_events::kHomeCheckbox),
      .layers = {{.wave = Wave::Triangle,
                  .pitch = NoteHz("E6"),
                  .gain = 0.16f,
                  .length = 0.03f,
                  .envelope = Pluck(0.14f, 0.12f)},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("B5"),
                  .gain = 0.16f,
                  .start = 0.07f,
                  .length = 0.03f,
                  .envelope = Pluck(0.16f, 0.14f)}},
      .volume = 2.04f,
  });

  // A character chosen: a happy little run up to the top note, which wobbles.
  bank.Add({
      .path = std::string(sound_events::kHomeSelection),
      .layers = {Bell("C5", 0.12f, 0.0f, 0.15f),
                 Bell("E5", 0.12f, 0.07f, 0.15f),
                 Bell("G5", 0.12f, 0.14f, 0.15f),
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("C6"),
                  .gain = 0.12f,
                  .start = 0.21f,
                  .length = 0.25f,
                  .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.6f, .release = 0.3f},
                  .vibrato = {.rate = 6.0f, .depth = 0.35f, .delay = 0.08f}},
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("C4"),
                  .gain = 0.1f,
                  .start = 0.21f,
                  .length = 0.2f,
                  .envelope = Pluck(0.3f, 0.25f)}},
      .volume = 1.26f,
  });

  // The tutorial hint: a soft double chime.
  bank.Add({
      .path = std::string(sound_events::kTuto),
      .layers = {Bell("E6", 0.08f, 0.0f, 0.6f), Bell("B6", 0.04f, 0.12f, 0.6f)},
      .volume = 1.95f,
  });
}

void AddPhotoSounds(gz::SoundBank& bank) {
  // A sticker dropped on the delete zone: "poof".
  bank.Add({
      .path = std::string(sound_events::kStickerRemove),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.12f,
                  .length = 0.14f,
                  .envelope = Pluck(0.3f, 0.2f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 1500.0f, .envelope = 1.0f}},
                 {.wave = Wave::Sine,
                  .pitch = NoteHz("D5"),
                  .gain = 0.15f,
                  .length = 0.16f,
                  .envelope = Pluck(0.3f, 0.2f),
                  .glide = {.semitones = 12.0f, .time = 0.12f}}},
      .volume = 1.89f,
  });

  // A sticker let go: "plop".
  bank.Add({
      .path = std::string(sound_events::kStickerPut),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("A4"),
                  .gain = 0.25f,
                  .length = 0.08f,
                  .envelope = Pluck(0.22f, 0.16f),
                  .glide = {.semitones = 7.0f, .time = 0.05f}}},
      .volume = 1.42f,
  });

  // A sticker picked up: "pip".
  bank.Add({
      .path = std::string(sound_events::kStickerGrab),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("E5"),
                  .gain = 0.2f,
                  .length = 0.07f,
                  .envelope = Pluck(0.2f, 0.15f),
                  .glide = {.semitones = -7.0f, .time = 0.04f}}},
      .volume = 1.84f,
  });

  // The sticker menu opens: a sparkle.
  bank.Add({
      .path = std::string(sound_events::kStickerEmote),
      .layers = {Bell("G5", 0.1f, 0.0f),
                 Bell("C6", 0.1f, 0.05f),
                 Bell("E6", 0.1f, 0.1f),
                 {.wave = Wave::Triangle,
                  .pitch = NoteHz("G6"),
                  .gain = 0.03f,
                  .start = 0.15f,
                  .length = 0.05f,
                  .envelope = Pluck(0.3f, 0.3f)}},
      .volume = 1.53f,
  });

  // The text's colour changed: "bling".
  bank.Add({
      .path = std::string(sound_events::kTextColor),
      .layers = {{.wave = Wave::Sine,
                  .pitch = NoteHz("E6"),
                  .gain = 0.12f,
                  .length = 0.05f,
                  .envelope = Pluck(0.4f, 0.4f),
                  .vibrato = {.rate = 7.0f, .depth = 0.3f}},
                 Bell("B6", 0.04f, 0.02f, 0.35f)},
      .volume = 1.70f,
  });
}

// A picture taken: a soft two-part "tk-chk" of filtered noise, and a small bell so it sounds
// like a toy camera rather than a real one.
void AddShutterSound(gz::SoundBank& bank) {
  bank.Add({
      .path = std::string(sound_events::kShutter),
      .layers = {{.wave = Wave::PinkNoise,
                  .gain = 0.24f,
                  .length = 0.03f,
                  .envelope = Pluck(0.06f, 0.05f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 2500.0f}},
                 {.wave = Wave::PinkNoise,
                  .gain = 0.20f,
                  .start = 0.09f,
                  .length = 0.04f,
                  .envelope = Pluck(0.08f, 0.06f),
                  .filter = {.mode = SoundFilter::LowPass, .cutoff = 1800.0f}},
                 Bell("E6", 0.10f, 0.1f, 0.25f)},
      .volume = 2.4f,
  });
}

}  // namespace

void AddMenuSounds(gz::SoundBank& bank) {
  AddShutterSound(bank);
  AddHomeSounds(bank);
  AddPhotoSounds(bank);
}

}  // namespace grimzel::detail
