/*
 * Plays sound events offline through short-lived mixers and turns the recorded samples into survey
 * rows and one busy-mix summary. SurveyBank picks settings with BaseValues and UsefulValues, and
 * SurveyOne renders each on a fresh mixer, so no tail of one row reaches the next. RenderBusyMix
 * instead keeps one mixer per bed and piles the one-shots onto it. Measuring starts once a buffer
 * is complete, and FormatSurvey works from the finished figures alone.
 */
#include "engine/audio/sound_survey.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/audio/detail/dsp.h"

namespace gz {
namespace {

// One playback of one event at fixed parameter values.
struct Setting {
  // Borrowed from the bank. Null is the placeholder RenderBusyMix uses for a mix without a bed, so
  // it has to be tested before SendPlay.
  const SoundEvent* event = nullptr;
  std::vector<float> values;  // by parameter index
};

std::vector<float> BaseValues(const SoundEvent& event) {
  std::vector<float> values;
  for (size_t i = 0; i < event.parameters.size(); ++i) {
    const Parameter& p = event.parameters[i];
    // One Gate drive is enough to put the parameter at its maximum, which meets the threshold
    // whenever the range can reach it. Otherwise a gated part could stay silent in rows that vary
    // another parameter.
    const bool gate = std::any_of(p.drives.begin(), p.drives.end(),
                                  [](const Modulation& m) { return m.drive == Drive::Gate; });
    values.push_back(gate ? p.max : p.initial);
  }
  return values;
}

// Sends a Play and the values it starts with, so both land in the same render.
void SendPlay(Mixer& mixer, const Setting& s, uint32_t serial, std::atomic<uint32_t>* ended) {
  std::vector<MixerCommand> commands{
      {.type = MixerCommand::Type::Play, .serial = serial, .event = s.event, .ended = ended}};
  for (size_t i = 0; i < s.values.size(); ++i)
    commands.push_back({.type = MixerCommand::Type::SetParameter,
                        .parameter = static_cast<uint8_t>(i),
                        .serial = serial,
                        .value = s.values[i]});
  mixer.Send(commands.data(), commands.size());
}

// Appends to out, so successive calls form one continuous recording. The offset is taken before
// the resize and the pointer after it, because growing the vector can move its storage.
void RenderInto(Mixer& mixer, std::vector<float>& out, int64_t frames) {
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(frames) * kAudioChannels);
  mixer.Render(out.data() + at, static_cast<int>(frames));
}

// Frames one pass of a sequence lasts, 0 without one.
int64_t PassFrames(const SoundEvent& event) {
  // Callers read 0 as "no sequence": SeamFrames skips a loop that would never advance, and
  // SurveyOne falls back to loop_seconds.
  if (event.sequence.tracks.empty()) return 0;
  return static_cast<int64_t>(std::max(1, event.sequence.length)) *
         detail::StepSamples(event.sequence);
}

// Where a loop starts over: each pass of its sequence, and the first two returns of every
// repeating note.
std::vector<int64_t> SeamFrames(const SoundEvent& event, int64_t frames) {
  std::vector<int64_t> seams;
  if (const int64_t pass = PassFrames(event); pass > 0)
    for (int64_t at = pass; at < frames - 1; at += pass) seams.push_back(at);
  for (const Layer& layer : event.layers) {
    if (!(layer.repeat > 0.0f)) continue;
    const int64_t start = detail::SamplesOf(layer.start);
    const int64_t every = std::max<int64_t>(1, detail::SamplesOf(layer.repeat));
    // Starts at k = 1 because the first note is not a return. A layer starting at frame 24000 that
    // repeats after 96000 frames has seams at 120000 and 216000; a render of 144000 frames keeps
    // just the first.
    for (int k = 1; k <= 2; ++k)
      if (start + k * every < frames - 1) seams.push_back(start + k * every);
  }
  return seams;
}

std::string Label(const SoundEvent& event, int parameter, float value) {
  char number[32];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
  return event.parameters[static_cast<size_t>(parameter)].name + "=" + number;
}

std::string ShortPath(const std::string& path) {
  constexpr std::string_view kPrefix = "event:/";
  return path.rfind(kPrefix, 0) == 0 ? path.substr(kPrefix.size()) : path;
}

SurveyRow SurveyOne(const Setting& s, std::string varied, const SurveyDef& def) {
  const SoundEvent& event = *s.event;
  Mixer mixer({.voices = 4, .command_capacity = 64, .master_volume = def.master_volume});
  std::atomic<uint32_t> ended{0};
  SendPlay(mixer, s, 1, &ended);
  std::vector<float> out;
  if (event.loop) {
    const double pass = static_cast<double>(PassFrames(event)) / kAudioSampleRate;
    // With the default definition a pass of 8 s renders 9 s, enough to reach the restart. A pass
    // of 16 s is cut at 12 s, before its first return, so the sequence adds no seam.
    const double seconds = pass > 0.0 ? pass + def.after_pass_seconds : def.loop_seconds;
    RenderInto(mixer, out, detail::SamplesOf(std::min(seconds, def.max_loop_seconds)));
  } else {
    // Length() is exact to the sample; a one-shot driven longer (Tempo) still stops in time.
    const int64_t length = static_cast<int64_t>(std::ceil(event.Length() * kAudioSampleRate));
    RenderInto(mixer, out, length);
    // Waits in 0.1 s slices for the playback to report its serial, 1. Twenty tries bound the wait
    // to 2 s past the computed length, so the loop ends even if no report comes.
    for (int more = 0; more < 20 && ended.load() != 1; ++more)
      RenderInto(mixer, out, kAudioSampleRate / 10);
  }
  SurveyRow row{.path = event.path, .varied = std::move(varied), .loop = event.loop};
  for (size_t i = 0; i < s.values.size(); ++i)
    row.values.push_back({event.parameters[i].name, s.values[i]});
  row.sound = MeasureSound(out);
  if (event.loop) {
    const size_t settled =
        static_cast<size_t>(detail::SamplesOf(def.settle_seconds)) * kAudioChannels;
    // Replaces the quiet figure of the whole render with one that skips the opening. A render no
    // longer than the settling time keeps the first figure, as nothing would be left to measure.
    if (settled < out.size()) row.sound.quiet = MeasureQuiet(std::span(out).subspan(settled));
    for (int64_t seam : SeamFrames(event, static_cast<int64_t>(out.size()) / kAudioChannels)) {
      ++row.seams;
      for (int64_t f = seam - 2; f <= seam + 2; ++f)
        row.seam_jump = std::max(row.seam_jump, JumpRatioAt(out, f));
    }
  }
  // Moving the buffer gives its contents away, so this has to follow the measurements.
  if (def.keep_samples) row.samples = std::move(out);
  return row;
}

}  // namespace

std::vector<float> UsefulValues(const SoundEvent& event, int parameter) {
  if (parameter < 0 || parameter >= static_cast<int>(event.parameters.size())) return {};
  const Parameter& p = event.parameters[static_cast<size_t>(parameter)];
  std::vector<float> values;
  bool gate = false, select = false, silent_min = false, silent_max = false;
  for (const Modulation& m : p.drives) {
    if (m.drive == Drive::Select) {
      select = true;
      values.push_back(m.value);
    }
    gate = gate || m.drive == Drive::Gate;
    if (m.drive == Drive::Volume) {
      silent_min = silent_min || m.at_min <= 0.0f;
      silent_max = silent_max || m.at_max <= 0.0f;
    }
  }
  // Select takes precedence over Gate, and Gate over the range ends. The initial value stays even
  // at a silent end: a range of 0 to 1 starting at 0, with Volume going from 0 to 1, gives 0 and
  // 1.
  if (!select) {
    if (gate) {
      values = {p.max};
    } else {
      values = {p.initial};
      if (!silent_min) values.push_back(p.min);
      if (!silent_max) values.push_back(p.max);
    }
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

std::vector<SurveyRow> SurveyBank(const SoundBank& bank, const SurveyDef& def) {
  std::vector<SurveyRow> rows;
  for (const std::string& path : bank.Paths()) {
    const SoundEvent& event = *bank.Find(path);
    const std::vector<float> base = BaseValues(event);
    if (event.parameters.empty()) {
      rows.push_back(SurveyOne({.event = &event, .values = base}, "", def));
      continue;
    }
    std::vector<std::vector<float>> done;
    for (int p = 0; p < static_cast<int>(event.parameters.size()); ++p) {
      for (float value : UsefulValues(event, p)) {
        std::vector<float> values = base;
        values[static_cast<size_t>(p)] = value;
        // Compares whole value sets, because the base setting comes up again under other
        // parameters. Two Pitch parameters from 0 to 1, both starting at 0, give (0,0), (1,0),
        // (0,0) again and (0,1): three rows, the base one labelled with the first parameter.
        if (std::find(done.begin(), done.end(), values) != done.end()) continue;
        done.push_back(values);
        rows.push_back(SurveyOne({.event = &event, .values = values}, Label(event, p, value), def));
      }
    }
  }
  return rows;
}

BusyMix RenderBusyMix(const SoundBank& bank, const SurveyDef& def) {
  std::vector<Setting> beds, shots;
  for (const std::string& path : bank.Paths()) {
    const SoundEvent& event = *bank.Find(path);
    const Setting s{.event = &event, .values = BaseValues(event)};
    if (!event.loop)
      shots.push_back(s);
    else if (!event.sequence.tracks.empty())
      beds.push_back(s);
  }
  // An empty Setting makes the loop below run once, so a bank without sequenced loops still gets a
  // mix of its one-shots.
  if (beds.empty()) beds.push_back({});
  BusyMix mix;
  for (const Setting& bed : beds) {
    Mixer mixer({.voices = 64, .master_volume = def.master_volume});
    // Every playback reports its end here; the mixer only needs the words to outlive it.
    auto ended = std::make_unique<std::atomic<uint32_t>[]>(shots.size() + 1);
    // Serials start at 1, so serial - 1 indexes ended, which has a word for each one-shot and one
    // for the bed. The final value is also the number of sounds played.
    uint32_t serial = 0;
    auto play = [&](const Setting& s) {
      ++serial;
      SendPlay(mixer, s, serial, &ended[serial - 1]);
    };
    std::vector<float> out;
    if (bed.event) play(bed);
    RenderInto(mixer, out, kAudioSampleRate / 2);  // the bed under way
    for (const Setting& s : shots) {
      play(s);
      RenderInto(mixer, out, detail::SamplesOf(def.busy_tap_seconds));
    }
    RenderInto(mixer, out, kAudioSampleRate);  // the tails
    const float peak = PeakDbfs(out);
    // Accepting equality gives a tie to the later bed and lets a mix exactly at the starting
    // kSilenceDb still fill in its figures.
    if (peak >= mix.peak_dbfs) {
      mix.bed = bed.event ? bed.event->path : "";
      mix.sounds = static_cast<int>(serial);
      mix.seconds = static_cast<double>(out.size()) / kAudioChannels / kAudioSampleRate;
      mix.peak_dbfs = peak;
      mix.loudness_max = MomentaryLoudnessMax(out);
    }
    mix.limited_frames += mixer.LimitedFrames();
    mix.clicks += CountClicks(out);
  }
  return mix;
}

std::string FormatSurvey(const std::vector<SurveyRow>& rows, const BusyMix& mix) {
  std::string text;
  char line[256];
  // Widths must stay in step with the row format below, where the percent sign takes a column of
  // its own: %5.0f%% fills a %6s heading.
  std::snprintf(line, sizeof line, "%-22s %-16s %6s %6s %6s %6s %5s %5s %5s %6s %5s\n", "event",
                "parameters", "len s", "peak", "LUFS-M", "quiet", "gap s", "<300", ">6k", "clicks",
                "seam");
  text += line;
  for (const SurveyRow& r : rows) {
    const SoundMeasurement& m = r.sound;
    char seam[16] = "-";
    if (r.seams > 0) std::snprintf(seam, sizeof seam, "%.2f", static_cast<double>(r.seam_jump));
    std::snprintf(line, sizeof line,
                  "%-22s %-16s %6.2f %6.1f %6.1f %5.0f%% %5.2f %4.0f%% %4.0f%% %6d %5s\n",
                  ShortPath(r.path).c_str(), r.varied.empty() ? "-" : r.varied.c_str(), m.seconds,
                  static_cast<double>(m.peak_dbfs), static_cast<double>(m.loudness_max),
                  100.0 * m.quiet.share, m.quiet.longest_seconds, 100.0 * m.bands.low,
                  100.0 * m.bands.high, m.clicks, seam);
    text += line;
  }
  std::snprintf(line, sizeof line,
                "busy mix (loudest over %s): %d sounds in %.1f s, peak %.1f dBFS, %.1f LUFS-M; "
                "limiter on %lld frames, %d clicks\n",
                mix.bed.empty() ? "no bed" : ShortPath(mix.bed).c_str(), mix.sounds, mix.seconds,
                static_cast<double>(mix.peak_dbfs), static_cast<double>(mix.loudness_max),
                static_cast<long long>(mix.limited_frames), mix.clicks);
  text += line;
  return text;
}

}  // namespace gz
