#pragma once
// The audio engine, as the game's main thread sees it: the sound bank, the mixer behind its
// command queue, the output device, and a table of instances (one per emitter) that remembers
// each one's event, parameter values and playback.
//
// Call it from the main thread only: that thread is the one producer of the command queue.
// Nothing here waits for the audio thread. Play, Stop and SetParameter only queue commands;
// IsPlaying is answered from the main thread's own record plus one atomic word per instance
// that the mixer sets when a playback ends. So:
//
//   call                   | IsPlaying afterwards
//   -----------------------+----------------------------------------------------------------
//   Play                   | true at once, until a one-shot ends by itself or a stop below
//                          | (false again after the next render if every voice was busy)
//   Play, event not found  | false; logged once per path
//   Stop                   | false at once (the sound itself fades over 5 ms, not to click)
//   StopWithFadeOut        | true until the event's fade-out time has been rendered
//   SetEvent while playing | stays true: the sound cross-fades to the new event
//
// Time: a real device plays in real time on its own thread; the silent and offline outputs
// render exactly the unscaled frame time passed to Update, so tests can count on the sample.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

namespace gz {

struct AudioEngineDef {
  int voices = 64;              // sounds that can play at once
  int command_capacity = 4096;  // commands between two renders before they wait a frame
  float master_volume = 0.8f;
};

// Names one instance in the engine's table; a stale id (of a destroyed instance) is ignored.
struct AudioInstanceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no instance
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const AudioInstanceId&, const AudioInstanceId&) = default;
};

struct AudioParameterValue {
  std::string name;
  float value = 0.0f;
};

class AudioEngine {
 public:
  explicit AudioEngine(AudioEngineDef def = {});  // starts on a silent output
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // ---- Content --------------------------------------------------------------------------------
  SoundBank& Bank() { return bank_; }
  const SoundBank& Bank() const { return bank_; }

  // ---- Output ---------------------------------------------------------------------------------
  // Closes the current output and opens this one; if it does not open (or is null), logs and
  // uses a silent output instead. Returns the output now in use.
  AudioOutput& SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& Output() const { return *output_; }

  // ---- Frame ----------------------------------------------------------------------------------
  // Once per frame, with the unscaled frame time: advances outputs that follow the frame
  // clock, sends commands that found the queue full, and logs what the mixer had to skip.
  void Update(double unscaled_seconds);
  // The app went to the background (true) or came back.
  void SetPaused(bool paused);

  // ---- Master ---------------------------------------------------------------------------------
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_volume_; }

  // ---- Instances (what emitters are made of) -------------------------------------------------
  AudioInstanceId CreateInstance(std::string_view event_path = {});
  // Stops its sound at once and frees the id.
  void DestroyInstance(AudioInstanceId id);
  bool IsValid(AudioInstanceId id) const { return Get(id) != nullptr; }

  // Switches the instance's event; a playing instance goes on with the new event.
  void SetEvent(AudioInstanceId id, std::string_view event_path);
  const std::string& EventPath(AudioInstanceId id) const;

  // Starts the event from the beginning (a sound already playing is cut short first).
  void Play(AudioInstanceId id);
  void Stop(AudioInstanceId id);
  // Lets the sound fade out over its event's fade-out time.
  void StopWithFadeOut(AudioInstanceId id);
  bool IsPlaying(AudioInstanceId id) const;

  // Values are clamped to the parameter's range and kept across plays and event switches.
  void SetParameter(AudioInstanceId id, std::string_view name, float value);
  // The value set last, else the event's initial value, else 0.
  float GetParameter(AudioInstanceId id, std::string_view name) const;
  // Every parameter of the instance's event with its value (for the scene dump).
  std::vector<AudioParameterValue> Parameters(AudioInstanceId id) const;

  // ---- Diagnostics ----------------------------------------------------------------------------
  int PlayingCount() const;
  const Mixer& GetMixer() const { return mixer_; }
  Mixer& GetMixer() { return mixer_; }
  // Becomes empty when the engine is destroyed; emitters hold it to know.
  std::weak_ptr<AudioEngine* const> Handle() const { return self_; }

 private:
  struct Instance;
  // Commands that must reach the mixer in the same render: a Play (or switch) and the values
  // the instance's parameters start at.
  struct CommandGroup {
    MixerCommand items[1 + kMaxSoundParameters];
    size_t count = 0;
    void Add(const MixerCommand& c) { items[count++] = c; }
  };

  Instance* Get(AudioInstanceId id) const;
  bool IsPlaying(const Instance& inst) const;
  void Send(const MixerCommand& command);
  void Send(const CommandGroup& group);
  void FlushBacklog();
  void AddParameters(const Instance& inst, const SoundEvent& event, CommandGroup& group) const;
  uint32_t NextSerial();
  void WarnOnce(const std::string& key, const std::string& message);

  SoundBank bank_;
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<std::unique_ptr<Instance>> instances_;
  std::vector<uint32_t> free_;
  std::deque<CommandGroup> backlog_;        // waiting for room in the queue, in order
  std::unordered_set<std::string> warned_;  // keys of warnings already logged
  uint32_t next_serial_ = 0;
  uint32_t skipped_seen_ = 0;
  float master_volume_ = 0.8f;
  std::shared_ptr<AudioEngine* const> self_;
};

}  // namespace gz
