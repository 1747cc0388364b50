/*
 * Brings sound events into the ranges playback expects, and answers questions about their notes,
 * parameters and length. NormaliseSoundEvent does the main work in place: it clamps values, turns
 * track patterns into notes, fixes the sequence length and drops what exceeds a limit or points
 * nowhere, returning a message for problems worth reporting. Order matters: drives are checked
 * against the trimmed lists, and the length is taken before the notes that carry it are erased.
 * Length runs the same pass on a copy while a pattern is still unparsed.
 */
#include "engine/audio/sound_event.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/audio/detail/dsp.h"
#include "engine/audio/detail/normalise.h"

namespace gz {

// ---- Content helpers --------------------------------------------------------------------

float Transpose(float hz, float semitones) { return hz * std::exp2(semitones / 12.0f); }

// Reads a letter, an optional # or b, an optional minus and an octave; anything else gives 0,
// which ParsePattern takes as not a note. Octaves start at C, so Bb3 is 11 - 1 = 10 semitones
// above C3, number 58, about 233.1 Hz.
float NoteHz(std::string_view name) {
  if (name.size() < 2) return 0.0f;
  static constexpr int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = kOffsets[letter - 'A'];
  size_t i = 1;
  // The letter is already consumed, so in "bb3" the second b is a flat. "C#" and "C-" fail the
  // checks below for want of an octave.
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= name.size()) return 0.0f;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= name.size()) return 0.0f;
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0.0f;
    octave = octave * 10 + (name[i] - '0');
  }
  if (negative) octave = -octave;
  const int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// ---- Queries ----------------------------------------------------------------------------

int SoundEvent::FindParameter(std::string_view name) const {
  // The first match wins, so of two parameters with one name the earlier is used.
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Seconds until the last sound has died away, release tails included: the latest end among layers,
// sequence steps and single notes.
double SoundEvent::Length() const {
  if (loop) return std::numeric_limits<double>::infinity();
  // Patterns only become notes when normalised; do it on a copy so this works on any event.
  const bool needs_copy = std::any_of(sequence.tracks.begin(), sequence.tracks.end(),
                                      [](const Track& t) { return !t.pattern.empty(); });
  // Normalising clears the patterns, so the copy's own call does not come through here again.
  if (needs_copy) {
    SoundEvent copy = *this;
    detail::NormaliseSoundEvent(copy);
    return copy.Length();
  }
  int64_t end = 0;
  for (const Layer& layer : layers) {
    const int64_t gate = detail::SamplesOf(layer.length);
    // A negative gate stands for a layer held without end, so there is no finite length to give.
    if (gate < 0) return std::numeric_limits<double>::infinity();
    end = std::max(end,
                   detail::SamplesOf(layer.start) + gate + detail::ReleaseSamples(layer.envelope));
  }
  if (!sequence.tracks.empty()) {
    const int64_t step = detail::StepSamples(sequence);
    end = std::max(end, detail::SequenceLengthSteps(*this) * step);
    // A late note can outlast the final step through its gate and release, so the ends of the
    // notes are compared as well.
    for (const Track& track : sequence.tracks)
      for (const Note& note : track.notes)
        end = std::max(end, note.step * step + detail::NoteGateSamples(note, track, step) +
                                detail::ReleaseSamples(track.instrument.envelope));
  }
  return static_cast<double>(end) / detail::kSampleRateD;
}

// ---- Normalising --------------------------------------------------------------------------

namespace detail {
namespace {

// std::clamp would hand a NaN straight back, so it becomes the low bound; infinities land on the
// nearer bound.
float ClampF(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

// Serves layers and track instruments alike. Instruments are passed with loop as true, so a held
// one keeps its infinite length and causes no message.
void NormaliseLayer(Layer& l, bool loop, const std::string& what, std::vector<std::string>& out) {
  l.gain = ClampF(l.gain, 0.0f, 4.0f);
  l.pan = ClampF(l.pan, -1.0f, 1.0f);
  l.pitch = ClampF(l.pitch, 1.0f, 20000.0f);
  l.pulse_width = ClampF(l.pulse_width, 0.05f, 0.95f);
  l.start = ClampF(l.start, 0.0f, 3600.0f);
  l.repeat = ClampF(l.repeat, 0.0f, 3600.0f);
  if (std::isinf(l.length) && !loop) {
    out.push_back(what +
                  " is held, but the event does not loop and would never end; it is held "
                  "for 1 s instead. Set loop = true or give it a length.");
    l.length = 1.0f;
  }
  // An infinite length still here is a held sound and must survive; clamping would cut it to 3600
  // s.
  if (!std::isinf(l.length)) l.length = ClampF(l.length, 0.0f, 3600.0f);
  Envelope& e = l.envelope;
  e.attack = ClampF(e.attack, 0.0f, 60.0f);
  e.decay = ClampF(e.decay, 0.0f, 60.0f);
  e.sustain = ClampF(e.sustain, 0.0f, 1.0f);
  e.release = ClampF(e.release, 0.0f, 60.0f);
  Filter& f = l.filter;
  f.cutoff = ClampF(f.cutoff, 20.0f, 20000.0f);
  f.resonance = ClampF(f.resonance, 0.3f, 10.0f);
  f.envelope = ClampF(f.envelope, -8.0f, 8.0f);
  l.glide.semitones = ClampF(l.glide.semitones, -48.0f, 48.0f);
  l.glide.time = ClampF(l.glide.time, 0.0f, 60.0f);
  l.vibrato.rate = ClampF(l.vibrato.rate, 0.0f, 40.0f);
  l.vibrato.depth = ClampF(l.vibrato.depth, 0.0f, 24.0f);
  l.vibrato.delay = ClampF(l.vibrato.delay, 0.0f, 60.0f);
  l.tremolo.rate = ClampF(l.tremolo.rate, 0.0f, 40.0f);
  l.tremolo.depth = ClampF(l.tremolo.depth, 0.0f, 1.0f);
}

// Pattern tokens become notes; "|" may separate bars for readability.
void ParsePattern(Track& t, const std::string& what, std::vector<std::string>& out) {
  // "C4 - | . x" gives C4 at step 0 with length 2 and x at step 3, since the bar takes no step.
  std::istringstream in(t.pattern);
  std::string token;
  int step = 0;
  int last = -1;  // index in t.notes of the note a "-" extends, -1 after a rest
  std::vector<Note> parsed;
  while (in >> token) {
    if (token == "|") continue;
    if (token == ".") {
      last = -1;
    } else if (token == "-") {
      if (last >= 0) ++parsed[static_cast<size_t>(last)].length;
    } else {
      // NormaliseLayer has to run first: it lifts the instrument's pitch to at least 1 Hz, so an x
      // cannot be rejected below.
      float hz = token == "x" || token == "X" ? t.instrument.pitch : NoteHz(token);
      if (hz <= 0.0f) {
        std::string problem = what;
        problem += ": \"" + token + "\" is not a note, 'x', '-' or '.'; step ";
        problem += std::to_string(step) + " rests.";
        out.push_back(std::move(problem));
        last = -1;
      } else {
        parsed.push_back({.step = step, .length = 1, .pitch = hz});
        last = static_cast<int>(parsed.size()) - 1;
      }
    }
    // A rejected token takes its step too, so the notes after it stay in time.
    ++step;
  }
  // Keep the pattern's step count: trailing rests are part of the loop.
  if (step > 0) parsed.push_back({.step = step - 1, .length = 0, .pitch = 0.0f, .velocity = 0.0f});
  // Notes given directly stay ahead of the parsed ones. Clearing the pattern keeps a second pass
  // from adding them again.
  t.notes.insert(t.notes.end(), parsed.begin(), parsed.end());
  t.pattern.clear();
}

}  // namespace

// A set length wins; otherwise it is the last starting step plus one. Note lengths do not count:
// one note at step 0 with length 4 gives 1 step, while the pattern "C4 - - -" gives 4 through the
// zero-length note ParsePattern adds at step 3.
int SequenceLengthSteps(const SoundEvent& e) {
  if (e.sequence.tracks.empty()) return 0;
  if (e.sequence.length > 0) return e.sequence.length;
  int steps = 1;
  for (const Track& t : e.sequence.tracks)
    for (const Note& n : t.notes) steps = std::max(steps, n.step + 1);
  return steps;
}

// Clamping is silent; the messages leave out the event's path, which SoundBank::Add puts in front
// when it logs them.
std::vector<std::string> NormaliseSoundEvent(SoundEvent& e) {
  std::vector<std::string> out;
  if (e.path.rfind("event:/", 0) != 0)
    out.push_back("the path does not start with \"event:/\"; it is kept as written.");
  e.volume = ClampF(e.volume, 0.0f, 4.0f);
  e.fade_out = ClampF(e.fade_out, 0.0f, 60.0f);
  e.pitch_variation = ClampF(e.pitch_variation, 0.0f, 12.0f);

  const size_t max_parts = static_cast<size_t>(kMaxSoundParts);
  if (e.layers.size() + e.sequence.tracks.size() > max_parts) {
    out.push_back("has " + std::to_string(e.layers.size() + e.sequence.tracks.size()) +
                  " layers and tracks; only " + std::to_string(kMaxSoundParts) +
                  " play. Split it into two events.");
    // Layers take the places first and tracks share what is left. The sum is over the limit here,
    // so neither resize can grow its list.
    if (e.layers.size() > max_parts) e.layers.resize(max_parts);
    e.sequence.tracks.resize(max_parts - e.layers.size());
  }
  for (size_t i = 0; i < e.layers.size(); ++i)
    NormaliseLayer(e.layers[i], e.loop, "layer " + std::to_string(i), out);

  Sequence& s = e.sequence;
  s.tempo = ClampF(s.tempo, 20.0f, 400.0f);
  s.steps_per_beat = std::clamp(s.steps_per_beat, 1, 16);
  s.length = std::max(0, s.length);
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    Track& t = s.tracks[i];
    const std::string what = "track " + std::to_string(i);
    NormaliseLayer(t.instrument, true, what, out);
    t.gate = ClampF(t.gate, 0.05f, 1.0f);
    if (!t.pattern.empty()) ParsePattern(t, what, out);
    for (Note& n : t.notes) {
      n.length = std::max(0, n.length);
      n.pitch = ClampF(n.pitch, 0.0f, 20000.0f);
      n.velocity = ClampF(n.velocity, 0.0f, 4.0f);
    }
  }
  // Needs every pattern parsed and no note erased yet, because the longest track sets the length
  // for all of them.
  const int steps = SequenceLengthSteps(e);
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    Track& t = s.tracks[i];
    // Zero-length notes only carried a pattern's length; what is left sorts by step so the
    // voice walks each track with one cursor.
    std::erase_if(t.notes, [&](const Note& n) {
      return n.step < 0 || n.step >= steps || n.length == 0 || n.pitch <= 0.0f;
    });
    // Stable, so notes on the same step keep their order, direct ones before those from the
    // pattern.
    std::stable_sort(t.notes.begin(), t.notes.end(),
                     [](const Note& a, const Note& b) { return a.step < b.step; });
  }
  // With the zero-length notes gone the length can't be worked out again: "C4 . . ." would now
  // count as 1 step, so the 4 is stored.
  if (!s.tracks.empty() && s.length == 0) s.length = steps;

  if (e.parameters.size() > static_cast<size_t>(kMaxSoundParameters)) {
    out.push_back("has " + std::to_string(e.parameters.size()) + " parameters; only the first " +
                  std::to_string(kMaxSoundParameters) + " work.");
    e.parameters.resize(static_cast<size_t>(kMaxSoundParameters));
  }
  int drives = 0;
  for (size_t i = 0; i < e.parameters.size(); ++i) {
    Parameter& p = e.parameters[i];
    if (p.name.empty()) out.push_back("parameter " + std::to_string(i) + " has no name.");
    for (size_t j = 0; j < i; ++j)
      if (e.parameters[j].name == p.name)
        out.push_back("parameter \"" + p.name + "\" is declared twice; the first one is used.");
    // std::clamp requires a low bound no higher than the high one, so the swap must come before
    // the initial value is clamped.
    if (p.min > p.max) std::swap(p.min, p.max);
    p.initial = ClampF(p.initial, p.min, p.max);
    p.smoothing = ClampF(p.smoothing, 0.0f, 10.0f);
    // An index of -1 is accepted for either target. Layers and tracks past the part limit are
    // already gone, so drives aimed at them are dropped here too.
    std::erase_if(p.drives, [&](const Modulation& m) {
      const bool bad_layer = m.layer >= static_cast<int>(e.layers.size()) || m.layer < -1;
      const bool bad_track = m.track >= static_cast<int>(s.tracks.size()) || m.track < -1;
      if (bad_layer || bad_track)
        out.push_back(
            "parameter \"" + p.name + "\" drives " +
            (bad_layer ? "layer " + std::to_string(m.layer) : "track " + std::to_string(m.track)) +
            ", which does not exist; that drive is dropped.");
      return bad_layer || bad_track;
    });
    // The limit covers the whole event and earlier parameters use it up first: with two places
    // left, a parameter with five drives keeps its first two and later parameters keep none.
    const int room = std::max(0, kMaxSoundDrives - drives);
    if (static_cast<int>(p.drives.size()) > room) {
      out.push_back("has more than " + std::to_string(kMaxSoundDrives) +
                    " drives; the ones past that on parameter \"" + p.name + "\" are dropped.");
      p.drives.resize(static_cast<size_t>(room));
    }
    drives += static_cast<int>(p.drives.size());
  }
  return out;
}

}  // namespace detail
}  // namespace gz
