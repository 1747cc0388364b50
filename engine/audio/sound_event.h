#pragma once
// Sound events are content: every sound of the game is a SoundEvent, a small synthesiser patch
// with named parameters. Content writes them with designated initialisers and adds them to a
// SoundBank; emitters then play them by path.
//
//   bank.Add({
//       .path = "event:/UI/Click",
//       .layers = {{.wave = gz::Wave::Triangle, .pitch = gz::NoteHz("E5"), .gain = 0.4f,
//                   .length = 0.04f, .envelope = {.attack = 0.003f, .release = 0.08f},
//                   .glide = {.semitones = 5.0f, .time = 0.03f}}},
//       .parameters = {{.name = "Pitch", .min = -12, .max = 12,
//                       .drives = {{.drive = gz::Drive::Pitch, .at_min = -12, .at_max = 12}}}},
//   });
//
// Time is in seconds, pitch in Hz, gain is linear (1 = unchanged), pan runs from -1 (left) to 1.
// A one-shot event ends by itself when every note has been released; a looping event plays
// until it is stopped.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace gz {

// ---- Fixed format of the mixer -----------------------------------------------------------
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;  // interleaved stereo float
// Limits of one event, so a playing voice never allocates.
inline constexpr int kMaxSoundParts = 16;  // layers + sequencer tracks
inline constexpr int kMaxSoundParameters = 8;
inline constexpr int kMaxSoundDrives = 64;  // over all parameters

// A note length that lasts until the event stops (for looping events).
inline constexpr float kHeld = std::numeric_limits<float>::infinity();

// ---- Voice building blocks ----------------------------------------------------------------
enum class Wave : uint8_t { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise };

// The loudness shape of each note. Attacks shorter than 2 ms and releases shorter than 5 ms are
// lengthened to that, so no note ever starts or ends with a click.
struct Envelope {
  float attack = 0.01f;   // silence to full level
  float decay = 0.1f;     // full level to the sustain level
  float sustain = 0.8f;   // level (0..1) held while the note is on
  float release = 0.15f;  // to silence after the note ends
};

enum class SoundFilter : uint8_t { None, LowPass, HighPass, BandPass };

struct Filter {
  SoundFilter mode = SoundFilter::None;
  float cutoff = 2000.0f;    // Hz
  float resonance = 0.707f;  // Q: 0.5 soft, 0.707 flat, 2-6 a friendly "wah" peak
  float envelope = 0.0f;     // octaves the cutoff opens with the note's envelope ("wow" sounds)
};

// Each note starts `semitones` away from its pitch and slides onto it over `time`: upward
// "whoops" (negative), "boings" (positive) and stretchy sounds.
struct Glide {
  float semitones = 0.0f;
  float time = 0.0f;
};

// A wobble of the pitch.
struct Vibrato {
  float rate = 0.0f;   // Hz
  float depth = 0.0f;  // semitones either way
  float delay = 0.0f;  // the wobble fades in over this time after each note start
};

// A wobble of the loudness.
struct Tremolo {
  float rate = 0.0f;   // Hz
  float depth = 0.0f;  // 0 none .. 1 down to silence
};

// One tone of an event: an oscillator (or noise) shaped by its envelope and filter.
struct Layer {
  Wave wave = Wave::Sine;
  float pitch = 440.0f;  // Hz (noise ignores it)
  float gain = 0.5f;
  float pan = 0.0f;
  float pulse_width = 0.5f;  // Square only: 0.5 hollow, 0.2 nasal
  float start = 0.0f;        // after Play
  float length = 0.3f;       // the note is held this long, then released; kHeld: until stop
  float repeat = 0.0f;       // looping events: > 0 starts the note again every `repeat` s
  Envelope envelope;
  Filter filter;
  Glide glide;
  Vibrato vibrato;
  Tremolo tremolo;
};

// ---- Music: a step sequencer -------------------------------------------------------------
// A note on a track, in steps. Pitch in Hz; velocity scales the instrument's gain.
struct Note {
  int step = 0;
  int length = 1;
  float pitch = 440.0f;
  float velocity = 1.0f;
};

// One instrument of a music loop. A pattern is one token per step, separated by spaces:
// a note name ("C4", "F#3", "Bb5"), "x" (the instrument's own pitch, for drums), "-" (hold the
// previous note one step longer) or "." (rest). "C4 - E4 . G4 - - ." holds C4 for two steps.
struct Track {
  Layer instrument;  // its pitch is the "x" pitch; start, length and repeat are unused
  std::string pattern;
  std::vector<Note> notes;  // given directly, played together with the pattern's
  float gate = 0.8f;        // part of each note's length it is held before its release
};

struct Sequence {
  float tempo = 120.0f;  // beats per minute
  int steps_per_beat = 4;
  int length = 0;  // steps in one pass; 0: as long as the longest track
  std::vector<Track> tracks;
};

// ---- Parameters -------------------------------------------------------------------------
// What a parameter changes. Continuous drives map the parameter's range linearly onto
// [at_min, at_max]; several drives on one part add up (Pitch, Cutoff, Pan) or multiply (Volume,
// Tempo).
enum class Drive : uint8_t {
  Pitch,      // semitones
  Volume,     // gain factor
  Cutoff,     // octaves added to the filter cutoff
  Pan,        // added to the pan
  Tempo,      // factor on the sequence's tempo (the whole event)
  Select,     // the part sounds only while the parameter rounds to `value` (cross-faded)
  Gate,       // the part's notes sound only while the parameter is at least `value`; closing
              // releases the note, opening starts a layer's note again
  Retrigger,  // a layer's note starts again when the parameter moves by at least `value`
};

struct Modulation {
  Drive drive = Drive::Volume;
  int layer = -1;       // the layer it changes; with track also -1, every layer and every track
  int track = -1;       // the sequencer track it changes
  float at_min = 0.0f;  // continuous drives: the amount at the parameter's minimum
  float at_max = 1.0f;  // ... and at its maximum
  float value = 0.0f;   // Select, Gate and Retrigger: see Drive
};

struct Parameter {
  std::string name;  // compared exactly
  float min = 0.0f;
  float max = 1.0f;
  float initial = 0.0f;     // the value of a new emitter
  float smoothing = 0.05f;  // seconds the sound takes to follow a change, so it never "zips"
  std::vector<Modulation> drives;
};

// ---- The event -------------------------------------------------------------------------
struct SoundEvent {
  std::string path;  // "event:/Folder/Name"
  std::vector<Layer> layers;
  Sequence sequence;
  bool loop = false;      // plays until stopped; held layers sustain, the sequence repeats
  float fade_out = 0.3f;  // seconds of StopWithFadeOut
  float volume = 1.0f;    // gain of the whole event
  // Each Play shifts every pitch by a different amount within +- this many semitones, so a
  // sound heard many times in a row (a button, a pop) does not sound mechanical.
  float pitch_variation = 0.0f;
  std::vector<Parameter> parameters;

  // Index of the parameter with this name, or -1.
  int FindParameter(std::string_view name) const;
  // Seconds a one-shot plays before it ends by itself, to the sample, with its parameters left
  // alone (Tempo and Retrigger drives can change it); infinity for a looping event.
  double Length() const;
};

// ---- Helpers for content -----------------------------------------------------------------
// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; 0 if the name is not a note.
float NoteHz(std::string_view name);
// Frequency `semitones` above (or below) `hz`.
float Transpose(float hz, float semitones);

}  // namespace gz
