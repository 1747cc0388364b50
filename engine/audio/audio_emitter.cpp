/*
 * Forwards game calls to one instance in an audio engine, and holds its settings while there is no
 * engine. Engine() picks the state: when bound, the event and values live in the engine's table
 * under id_; when unbound, in path_ and values_. Bind moves them into the engine, and Release
 * gives the instance back.
 */
#include "engine/audio/audio_emitter.h"

namespace gz {

AudioEmitter::AudioEmitter(AudioEngine& engine, std::string_view event_path) : path_(event_path) {
  Bind(engine);
}

AudioEmitter::AudioEmitter(const AudioEmitter& other)
    : path_(other.Event()), values_(other.values_) {
  if (AudioEngine* engine = other.Engine()) {
    values_.clear();
    for (const AudioParameterValue& p : engine->Parameters(other.id_))
      values_.emplace_back(p.name, p.value);
    Bind(*engine);
  }
}

AudioEmitter& AudioEmitter::operator=(const AudioEmitter& other) {
  // The temporary gets its own instance first; the move then releases the old one, which ends its
  // sound.
  if (this != &other) *this = AudioEmitter(other);
  return *this;
}

// The source is left with an empty handle and id, so its destructor cannot destroy the instance
// that now belongs here.
AudioEmitter::AudioEmitter(AudioEmitter&& other) noexcept
    : engine_(std::move(other.engine_)),
      id_(std::exchange(other.id_, {})),
      path_(std::move(other.path_)),
      values_(std::move(other.values_)) {}

AudioEmitter& AudioEmitter::operator=(AudioEmitter&& other) noexcept {
  if (this != &other) {
    Release();
    engine_ = std::move(other.engine_);
    id_ = std::exchange(other.id_, {});
    path_ = std::move(other.path_);
    values_ = std::move(other.values_);
  }
  return *this;
}

AudioEmitter::~AudioEmitter() { Release(); }

// Null covers both cases: never bound, and bound to an engine that has since been destroyed.
AudioEngine* AudioEmitter::Engine() const {
  const auto token = engine_.lock();
  return token ? *token : nullptr;
}

void AudioEmitter::Release() {
  if (AudioEngine* engine = Engine()) engine->DestroyInstance(id_);
  engine_.reset();
  id_ = {};
}

void AudioEmitter::Bind(AudioEngine& engine) {
  if (Engine() == &engine) return;
  // Release destroys the old instance, so its event and values must be read back first.
  if (AudioEngine* previous = Engine()) {
    path_ = previous->EventPath(id_);
    values_.clear();
    for (const AudioParameterValue& p : previous->Parameters(id_))
      values_.emplace_back(p.name, p.value);
  }
  Release();
  engine_ = engine.Handle();
  id_ = engine.CreateInstance(path_);
  // The instance already has its event, so values are clamped to its ranges if the bank knows it.
  // Playback is not carried over.
  for (const auto& [name, value] : values_) engine.SetParameter(id_, name, value);
  values_.clear();
}

void AudioEmitter::SetEvent(std::string_view event_path) {
  if (AudioEngine* engine = Engine())
    engine->SetEvent(id_, event_path);
  else
    path_ = event_path;
}

const std::string& AudioEmitter::Event() const {
  if (AudioEngine* engine = Engine()) return engine->EventPath(id_);
  return path_;
}

void AudioEmitter::Play() {
  if (AudioEngine* engine = Engine()) engine->Play(id_);
}

void AudioEmitter::Stop() {
  if (AudioEngine* engine = Engine()) engine->Stop(id_);
}

void AudioEmitter::StopWithFadeOut() {
  if (AudioEngine* engine = Engine()) engine->StopWithFadeOut(id_);
}

bool AudioEmitter::IsPlaying() const {
  AudioEngine* engine = Engine();
  return engine && engine->IsPlaying(id_);
}

void AudioEmitter::SetParameter(std::string_view name, float value) {
  if (AudioEngine* engine = Engine()) {
    engine->SetParameter(id_, name, value);
    return;
  }
  // Unbound values are kept as given; the engine checks range and finiteness when Bind replays
  // them.
  for (auto& [n, v] : values_)
    if (n == name) {
      v = value;
      return;
    }
  values_.emplace_back(std::string(name), value);
}

float AudioEmitter::GetParameter(std::string_view name) const {
  if (AudioEngine* engine = Engine()) return engine->GetParameter(id_, name);
  for (const auto& [n, v] : values_)
    if (n == name) return v;
  return 0.0f;
}

std::vector<AudioParameterValue> AudioEmitter::Parameters() const {
  if (AudioEngine* engine = Engine()) return engine->Parameters(id_);
  std::vector<AudioParameterValue> out;
  for (const auto& [n, v] : values_) out.push_back({n, v});
  return out;
}

}  // namespace gz
