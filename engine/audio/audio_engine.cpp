/*
 * Turns calls on instances into mixer commands and keeps the main thread's record of each
 * playback. Every Play takes a fresh serial, which tags the later commands for that playback; the
 * mixer reports the end by writing the same serial into the instance's `ended`. Commands pass
 * through Send, which parks them in backlog_ when the queue is full, and Update retries them in
 * order. Ids carry a generation, so a reused slot does not answer to its former owner.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace gz {

// Held by pointer and reused rather than freed, so the address of `ended` given to the mixer stays
// valid while the table grows and after the instance is destroyed.
struct AudioEngine::Instance {
  uint32_t generation = 1;
  bool used = false;
  std::string path;
  std::vector<std::pair<std::string, float>> values;  // set explicitly, by name
  uint32_t serial = 0;                                // of the latest Play, 0 before the first
  bool stopped = true;  // stopped on the main thread (hard stop or never played)
  bool fading = false;  // StopWithFadeOut sent for `serial`
  // Written by the mixer with the serial of a playback that has ended.
  std::atomic<uint32_t> ended{0};

  // Null means never set, which callers must tell apart from a value set to 0.
  const float* Value(std::string_view name) const {
    for (const auto& [n, v] : values)
      if (n == name) return &v;
    return nullptr;
  }
};

namespace {
// EventPath returns a reference, so an invalid id needs a string that outlives the call.
const std::string kNoPath;
}

AudioEngine::AudioEngine(AudioEngineDef def)
    : mixer_(MixerDef{.voices = def.voices,
                      .command_capacity = def.command_capacity,
                      .master_volume = def.master_volume}),
      master_volume_(def.master_volume),
      self_(std::make_shared<AudioEngine* const>(this)) {
  // Installs the silent output, so output_ is never null once construction is done and Update need
  // not check it.
  SetOutput(nullptr);
}

AudioEngine::~AudioEngine() {
  // The device thread must be gone before the instances its commands point into.
  if (output_) output_->Close();
  self_.reset();
}

// ---- Output -------------------------------------------------------------------------------------

AudioOutput& AudioEngine::SetOutput(std::unique_ptr<AudioOutput> output) {
  // The old output closes before the new one opens, so the two never render from mixer_ at the
  // same time.
  if (output_) output_->Close();
  output_.reset();
  if (output && !output->Open(mixer_)) {
    Log::Warning("Audio: the " + std::string(output->Name()) +
                 " output did not open; the game goes on without sound.");
    output.reset();
  }
  if (!output) {
    output = std::make_unique<SilentAudioOutput>();
    output->Open(mixer_);
  }
  output_ = std::move(output);
  return *output_;
}

// ---- Frame --------------------------------------------------------------------------------------

void AudioEngine::Update(double unscaled_seconds) {
  // Waiting commands go out before the render so that it can hear them; the second flush uses the
  // room the render made in the queue.
  FlushBacklog();
  output_->Advance(unscaled_seconds);
  FlushBacklog();
  const uint32_t skipped = mixer_.SkippedPlays();
  // The mixer's count is a running total: if 5 were seen and it now says 8, 3 are logged.
  if (skipped != skipped_seen_) {
    Log::Warning("Audio: " + std::to_string(skipped - skipped_seen_) + " sound(s) skipped: all " +
                 std::to_string(mixer_.VoiceCapacity()) +
                 " voices were busy. Stop sounds that are no longer heard, or raise "
                 "AudioEngineDef::voices.");
    skipped_seen_ = skipped;
  }
}

void AudioEngine::SetPaused(bool paused) { output_->SetPaused(paused); }

void AudioEngine::SetMasterVolume(float volume) {
  // Negative, infinite and NaN volumes all become 0; there is no upper limit.
  master_volume_ = std::max(0.0f, std::isfinite(volume) ? volume : 0.0f);
  Send({.type = MixerCommand::Type::SetMasterVolume, .value = master_volume_});
}

// ---- Commands -----------------------------------------------------------------------------------

void AudioEngine::Send(const MixerCommand& command) {
  CommandGroup group;
  group.Add(command);
  Send(group);
}

void AudioEngine::Send(const CommandGroup& group) {
  // A new group may not pass older ones that still wait, or a Stop could reach the mixer before
  // its own Play. The warning is logged when the backlog starts, not for each group added.
  if (backlog_.empty() && mixer_.Send(group.items, group.count)) return;
  if (backlog_.empty())
    Log::Warning("Audio: the queue to the audio thread is full; commands wait for the next "
                 "frame. Is something calling SetParameter in a tight loop?");
  backlog_.push_back(group);
}

void AudioEngine::FlushBacklog() {
  // Stops at the first group the mixer refuses, which keeps the order.
  while (!backlog_.empty() && mixer_.Send(backlog_.front().items, backlog_.front().count))
    backlog_.pop_front();
}

uint32_t AudioEngine::NextSerial() {
  if (++next_serial_ == 0) ++next_serial_;  // 0 means "none"
  return next_serial_;
}

void AudioEngine::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) Log::Warning(message);
}

// The voice starts at the event's initial values; only the ones this instance changed follow.
void AudioEngine::AddParameters(const Instance& inst, const SoundEvent& event,
                                CommandGroup& group) const {
  // The cap matches CommandGroup, which has room for one Play or SwitchEvent plus
  // kMaxSoundParameters values.
  const size_t count = std::min(event.parameters.size(), static_cast<size_t>(kMaxSoundParameters));
  for (size_t i = 0; i < count; ++i) {
    const Parameter& p = event.parameters[i];
    const float* v = inst.Value(p.name);
    if (!v) continue;
    // Clamped again because the value may have been stored under another event or before this one
    // was in the bank: 5 in a range of 0 to 1 is sent as 1.
    const float value = std::clamp(*v, p.min, p.max);
    if (value == p.initial) continue;
    group.Add({.type = MixerCommand::Type::SetParameter,
               .parameter = static_cast<uint8_t>(i),
               .serial = inst.serial,
               .value = value});
  }
}

// ---- Instances ----------------------------------------------------------------------------------

AudioEngine::Instance* AudioEngine::Get(AudioInstanceId id) const {
  if (!id || id.index >= instances_.size()) return nullptr;
  Instance* inst = instances_[id.index].get();
  // After slot 3 of generation 1 is destroyed, its generation is 2, so the old id {3, 1} finds
  // nothing even once the slot is in use again.
  return inst->used && inst->generation == id.generation ? inst : nullptr;
}

AudioInstanceId AudioEngine::CreateInstance(std::string_view event_path) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(instances_.size());
    instances_.push_back(std::make_unique<Instance>());
  }
  Instance& inst = *instances_[index];
  inst.used = true;
  inst.path = event_path;
  inst.values.clear();
  // A reused slot still has its last serial and `ended`; this flag keeps them from counting as a
  // playback.
  inst.stopped = true;
  inst.fading = false;
  return {index, inst.generation};
}

void AudioEngine::DestroyInstance(AudioInstanceId id) {
  Instance* inst = Get(id);
  if (!inst) return;
  // Must come before `used` is cleared, since Stop looks the id up through Get.
  Stop(id);
  inst->used = false;
  // Makes existing ids stale, skipping 0 on wrap because 0 means no instance.
  if (++inst->generation == 0) ++inst->generation;
  free_.push_back(id.index);
}

void AudioEngine::SetEvent(AudioInstanceId id, std::string_view event_path) {
  Instance* inst = Get(id);
  if (!inst || inst->path == event_path) return;
  inst->path = event_path;
  // An idle instance needs only the new path, which the next Play looks up. A fading one finishes
  // its fade on the old event.
  if (!IsPlaying(*inst) || inst->fading) return;
  const SoundEvent* event = bank_.Find(event_path);
  if (!event) {
    WarnOnce("missing:" + inst->path, "Audio: no sound event \"" + inst->path +
                                          "\" in the bank; the emitter switched to it stops. "
                                          "Add the event to the bank.");
    Stop(id);
    return;
  }
  CommandGroup group;
  // The serial stays the same, so the switch continues one playback and IsPlaying remains true.
  group.Add({.type = MixerCommand::Type::SwitchEvent,
             .serial = inst->serial,
             .event = event,
             .ended = &inst->ended});
  AddParameters(*inst, *event, group);
  Send(group);
}

const std::string& AudioEngine::EventPath(AudioInstanceId id) const {
  const Instance* inst = Get(id);
  return inst ? inst->path : kNoPath;
}

void AudioEngine::Play(AudioInstanceId id) {
  Instance* inst = Get(id);
  if (!inst) return;
  const SoundEvent* event = bank_.Find(inst->path);
  if (!event) {
    WarnOnce("missing:" + inst->path,
             inst->path.empty()
                 ? std::string("Audio: Play on an emitter without an event does nothing; set its "
                               "event path first.")
                 : "Audio: no sound event \"" + inst->path +
                       "\" in the bank; Play does nothing. Add the event to the bank.");
    // A Play that cannot start still ends whatever this instance was playing.
    Stop(id);
    return;
  }
  // Names the playback to cut short. With serial 7 active and 8 next, the command carries 8 and
  // previous 7; a late `ended` of 7 then does not match 8, so the new playback still counts as
  // playing.
  const uint32_t previous = inst->stopped ? 0 : inst->serial;
  inst->serial = NextSerial();
  inst->stopped = false;
  inst->fading = false;
  CommandGroup group;
  group.Add({.type = MixerCommand::Type::Play,
             .serial = inst->serial,
             .previous = previous,
             .event = event,
             .ended = &inst->ended});
  AddParameters(*inst, *event, group);
  Send(group);
}

void AudioEngine::Stop(AudioInstanceId id) {
  Instance* inst = Get(id);
  if (!inst || inst->stopped) return;
  inst->stopped = true;
  inst->fading = false;
  Send({.type = MixerCommand::Type::Stop, .serial = inst->serial});
}

void AudioEngine::StopWithFadeOut(AudioInstanceId id) {
  Instance* inst = Get(id);
  // A repeated call returns here, so it does not start the fade again.
  if (!inst || !IsPlaying(*inst) || inst->fading) return;
  inst->fading = true;
  Send({.type = MixerCommand::Type::StopWithFadeOut, .serial = inst->serial});
}

bool AudioEngine::IsPlaying(const Instance& inst) const {
  // `ended` is compared with the current serial, so the end of an earlier playback has no effect.
  return !inst.stopped && inst.ended.load(std::memory_order_acquire) != inst.serial;
}

bool AudioEngine::IsPlaying(AudioInstanceId id) const {
  const Instance* inst = Get(id);
  return inst && IsPlaying(*inst);
}

void AudioEngine::SetParameter(AudioInstanceId id, std::string_view name, float value) {
  Instance* inst = Get(id);
  if (!inst) return;
  if (!std::isfinite(value)) {
    WarnOnce("nan:" + inst->path + "/" + std::string(name),
             "Audio: parameter \"" + std::string(name) + "\" of \"" + inst->path +
                 "\" was given a value that is not a number; it is ignored.");
    return;
  }
  const SoundEvent* event = bank_.Find(inst->path);
  // -1 stands for both a missing event and an unknown parameter; only the second is warned about,
  // and the value is stored in both cases.
  const int index = event ? event->FindParameter(name) : -1;
  if (event && index < 0)
    WarnOnce("param:" + inst->path + "/" + std::string(name),
             "Audio: event \"" + inst->path + "\" has no parameter \"" + std::string(name) +
                 "\"; the value is kept but changes nothing.");
  if (index >= 0) {
    const Parameter& p = event->parameters[static_cast<size_t>(index)];
    // The clamped value is what gets stored: 3 in a range of 0 to 1 is kept as 1, even if a later
    // event allows 3.
    value = std::clamp(value, p.min, p.max);
  }
  bool found = false;
  for (auto& [n, v] : inst->values)
    if (n == name) {
      v = value;
      found = true;
    }
  if (!found) inst->values.emplace_back(std::string(name), value);
  // When idle, storing is enough, as the next Play sends the value through AddParameters.
  if (index >= 0 && IsPlaying(*inst))
    Send({.type = MixerCommand::Type::SetParameter,
          .parameter = static_cast<uint8_t>(index),
          .serial = inst->serial,
          .value = value});
}

float AudioEngine::GetParameter(AudioInstanceId id, std::string_view name) const {
  const Instance* inst = Get(id);
  if (!inst) return 0.0f;
  const SoundEvent* event = bank_.Find(inst->path);
  const int index = event ? event->FindParameter(name) : -1;
  const float* v = inst->Value(name);
  if (index < 0) return v ? *v : 0.0f;
  const Parameter& p = event->parameters[static_cast<size_t>(index)];
  // Clamps on reading without changing the stored value, which may come from an event with a wider
  // range.
  return v ? std::clamp(*v, p.min, p.max) : p.initial;
}

std::vector<AudioParameterValue> AudioEngine::Parameters(AudioInstanceId id) const {
  std::vector<AudioParameterValue> out;
  const Instance* inst = Get(id);
  if (!inst) return out;
  // With a known event the list follows its parameters, so stored names it lacks are left out;
  // otherwise the stored values are all there is.
  if (const SoundEvent* event = bank_.Find(inst->path)) {
    for (const Parameter& p : event->parameters) out.push_back({p.name, GetParameter(id, p.name)});
  } else {
    for (const auto& [n, v] : inst->values) out.push_back({n, v});
  }
  return out;
}

int AudioEngine::PlayingCount() const {
  int count = 0;
  // Fading instances count, and so do those whose Play still waits in the backlog.
  for (const auto& inst : instances_)
    if (inst->used && IsPlaying(*inst)) ++count;
  return count;
}

}  // namespace gz
