// The workshop ambience and the music of the character selection.
//
// The ambience is one loop holding a quiet bed for every room; "Room" picks the bed (1 makeup,
// 2 grimace, 3 hair, 4 pose, 5 photo; 1.3 still counts as makeup) with a short cross-fade, and
// "SwitchToPhoto" (0..1) dims the room while a music-box tune of the photo editor comes up.
// Every room has something held under its notes (a wash, water, a pad), so no room ever drops
// to silence between them.

#include <string>
#include <vector>

#include "content/sounds/detail/sound_groups.h"
#include "game/sound/sound_event_paths.h"

namespace grimzel::detail {

using gz::Drive;
using gz::SoundFilter;
using gz::kHeld;
using gz::Modulation;
using gz::NoteHz;
using gz::Wave;

namespace {

// Ambience parts: layers first, then tracks (the index a drive names).
enum AmbienceLayer { kSpaWash, kWater, kPoseDrone, kGrimaceHum, kPhotoAir, kAmbienceLayers };
enum AmbienceTrack {
  kMakeupBells,
  kGrimaceBoings,
  kHairBubbles,
  kPosePadLow,
  kPosePadHigh,
  kPhotoTicks,
  kPhotoMusicBox
};

struct RoomPart {
  int layer = -1;
  int track = -1;
  int room = 1;
};

constexpr RoomPart kRoomParts[] = {
    {.layer = kSpaWash, .room = 1},       {.track = kMakeupBells, .room = 1},
    {.track = kGrimaceBoings, .room = 2}, {.layer = kGrimaceHum, .room = 2},
    {.track = kHairBubbles, .room = 3},   {.layer = kWater, .room = 3},
    {.track = kPosePadLow, .room = 4},    {.track = kPosePadHigh, .room = 4},
    {.layer = kPoseDrone, .room = 4},     {.track = kPhotoTicks, .room = 5},
    {.layer = kPhotoAir, .room = 5},
};

gz::Track Instrument(Wave wave, float gain, gz::Envelope envelope, std::string pattern,
                     float pitch = 440.0f) {
  return {.instrument = {.wave = wave, .pitch = pitch, .gain = gain, .envelope = envelope},
          .pattern = std::move(pattern)};
}

// A room's bed: held for as long as the ambience plays, swelling in over a second.
gz::Layer Bed(gz::Layer layer) {
  layer.length = kHeld;
  layer.envelope = Swell(1.0f, 0.5f);
  return layer;
}

void AddAmbience(gz::SoundBank& bank) {
  std::vector<gz::Track> tracks(7);
  tracks[kMakeupBells] =
      Instrument(Wave::Sine, 0.08f, Pluck(0.6f, 0.8f),
                 "E5 . . . . . . . G5 . . . . . . . C6 . . . . . . . A5 . . . . . . .");
  tracks[kGrimaceBoings] =
      Instrument(Wave::Triangle, 0.16f, Pluck(0.15f, 0.15f),
                 "C4 . . G4 . . . . E4 . . C5 . . . . C4 . . G4 . . . . A4 . . G4 . . . .");
  tracks[kGrimaceBoings].instrument.glide = {.semitones = 7.0f, .time = 0.08f};
  tracks[kHairBubbles] =
      Instrument(Wave::Sine, 0.24f, Pluck(0.05f, 0.06f),
                 ". . x . . . . x . . . x . . . . . x . . . . . x . x . . . . . .", 700.0f);
  tracks[kHairBubbles].instrument.glide = {.semitones = -12.0f, .time = 0.05f};
  tracks[kPosePadLow] =
      Instrument(Wave::Triangle, 0.043f, Swell(0.8f, 1.0f),
                 "C5 - - - - - - - - - - - - - - - A4 - - - - - - - - - - - - - - -");
  tracks[kPosePadHigh] =
      Instrument(Wave::Triangle, 0.032f, Swell(0.9f, 1.0f),
                 "E5 - - - - - - - - - - - - - - - C5 - - - - - - - - - - - - - - -");
  tracks[kPosePadLow].instrument.vibrato = {.rate = 4.0f, .depth = 0.08f};
  tracks[kPosePadHigh].instrument.vibrato = {.rate = 4.5f, .depth = 0.08f};
  tracks[kPhotoTicks] =
      Instrument(Wave::Triangle, 0.16f, Pluck(0.03f, 0.04f),
                 "x . . . . . . . x . . . . . . . x . . . . . . . x . . . . . . .", 1200.0f);
  tracks[kPhotoMusicBox] =
      Instrument(Wave::Sine, 0.07f, Pluck(0.35f, 0.5f),
                 "C6 . E6 . G6 . E6 . C6 . G5 . A5 . C6 . F5 . A5 . C6 . A5 . G5 . E5 . G5 . . .");
  tracks[kPhotoMusicBox].gate = 0.5f;

  std::vector<Modulation> room, photo;
  for (const RoomPart& part : kRoomParts) {
    room.push_back({.drive = Drive::Select,
                    .layer = part.layer,
                    .track = part.track,
                    .value = static_cast<float>(part.room)});
    photo.push_back({.drive = Drive::Volume,
                     .layer = part.layer,
                     .track = part.track,
                     .at_min = 1.0f,
                     .at_max = 0.25f});
  }
  photo.push_back(
      {.drive = Drive::Volume, .track = kPhotoMusicBox, .at_min = 0.0f, .at_max = 1.0f});

  bank.Add({
      .path = std::string(sound_events::kAmbience),
      .layers =
          {Bed({.wave = Wave::PinkNoise,
                .gain = 0.05f,
                .filter = {.mode = SoundFilter::LowPass, .cutoff = 500.0f},
                .tremolo = {.rate = 0.15f, .depth = 0.5f}}),
           Bed({.wave = Wave::PinkNoise,
                .gain = 0.12f,
                .filter = {.mode = SoundFilter::BandPass, .cutoff = 1200.0f, .resonance = 0.7f},
                .tremolo = {.rate = 0.3f, .depth = 0.3f}}),
           Bed({.wave = Wave::Triangle,
                .pitch = NoteHz("C4"),
                .gain = 0.036f,
                .filter = {.mode = SoundFilter::LowPass, .cutoff = 900.0f},
                .vibrato = {.rate = 0.2f, .depth = 0.1f}}),
           // The grimace room's bed: a soft rubbery hum that wobbles under the boings.
           Bed({.wave = Wave::Triangle,
                .pitch = NoteHz("G4"),
                .gain = 0.05f,
                .filter = {.mode = SoundFilter::LowPass, .cutoff = 1200.0f},
                .vibrato = {.rate = 0.7f, .depth = 0.3f},
                .tremolo = {.rate = 0.4f, .depth = 0.4f}}),
           // The photo room's bed: a little air, as in a quiet studio.
           Bed({.wave = Wave::PinkNoise,
                .gain = 0.3f,
                .filter = {.mode = SoundFilter::BandPass, .cutoff = 1600.0f, .resonance = 0.7f},
                .tremolo = {.rate = 0.12f, .depth = 0.4f}})},
      .sequence = {.tempo = 80.0f, .steps_per_beat = 4, .length = 32, .tracks = std::move(tracks)},
      .loop = true,
      .fade_out = 1.0f,
      .parameters = {{.name = "Room", .min = 1, .max = 5, .initial = 1, .drives = std::move(room)},
                     {.name = "SwitchToPhoto", .smoothing = 0.1f, .drives = std::move(photo)}},
  });
}

// The character selection: a bouncy tune in C over C, G, A minor and F, with a plucky
// off-beat, a bass and a wooden "tock" instead of drums. The bass is a hollow square through a
// band around 600 Hz: its overtones carry the bass line on a tablet's speaker, which plays
// nothing of its low fundamentals.
void AddHomeMusic(gz::SoundBank& bank) {
  const std::string melody =
      "E5 - G5 - C6 - G5 - E5 - G5 - A5 - G5 - "
      "D5 - G5 - B5 - G5 - D5 - F5 - E5 - D5 - "
      "C5 - E5 - A5 - E5 - C5 - E5 - G5 - E5 - "
      "F5 - A5 - C6 - A5 - G5 - - - . . . .";
  const std::string offbeat =
      ". . G4 . . . E4 . . . G4 . . . E4 . "
      ". . B4 . . . D4 . . . B4 . . . D4 . "
      ". . C5 . . . A4 . . . C5 . . . A4 . "
      ". . C5 . . . A4 . . . C5 . . . A4 .";
  const std::string bass =
      "C3 - - - G2 - - - C3 - - - G2 - - - "
      "G2 - - - D3 - - - G2 - - - D3 - - - "
      "A2 - - - E3 - - - A2 - - - E3 - - - "
      "F2 - - - C3 - - - F2 - - - C3 - - -";
  const std::string tock =
      "x . . . x . . . x . . . x . x . "
      "x . . . x . . . x . . . x . x . "
      "x . . . x . . . x . . . x . x . "
      "x . . . x . . . x . x . x . . .";
  const std::string shaker =
      ". . x . . . x . . . x . . . x . "
      ". . x . . . x . . . x . . . x . "
      ". . x . . . x . . . x . . . x . "
      ". . x . . . x . . . x . . . x .";

  gz::Track lead =
      Instrument(Wave::Square, 0.1f,
                 {.attack = 0.005f, .decay = 0.15f, .sustain = 0.5f, .release = 0.1f}, melody);
  lead.instrument.pulse_width = 0.25f;
  lead.instrument.filter = {.mode = SoundFilter::LowPass, .cutoff = 2200.0f};
  lead.instrument.vibrato = {.rate = 5.5f, .depth = 0.15f, .delay = 0.15f};
  gz::Track pluck = Instrument(Wave::Triangle, 0.1f, Pluck(0.12f, 0.1f), offbeat);
  gz::Track low =
      Instrument(Wave::Square, 0.22f,
                 {.attack = 0.01f, .decay = 0.2f, .sustain = 0.6f, .release = 0.1f}, bass);
  low.instrument.filter = {.mode = SoundFilter::BandPass, .cutoff = 600.0f, .resonance = 0.7f};
  gz::Track wood = Instrument(Wave::Triangle, 0.1f, Pluck(0.03f, 0.04f), tock, 900.0f);
  wood.instrument.glide = {.semitones = 5.0f, .time = 0.015f};
  gz::Track shake = Instrument(Wave::WhiteNoise, 0.025f, Pluck(0.03f, 0.03f), shaker);
  shake.instrument.filter = {.mode = SoundFilter::BandPass, .cutoff = 5000.0f, .resonance = 1.0f};

  bank.Add({
      .path = std::string(sound_events::kHomeMusic),
      .sequence = {.tempo = 116.0f,
                   .steps_per_beat = 4,
                   .length = 64,
                   .tracks = {std::move(lead), std::move(pluck), std::move(low), std::move(wood),
                              std::move(shake)}},
      .loop = true,
      .fade_out = 1.0f,
      .volume = 0.79f,
  });
}

}  // namespace

void AddAmbienceAndMusic(gz::SoundBank& bank) {
  AddAmbience(bank);
  AddHomeMusic(bank);
}

}  // namespace grimzel::detail
