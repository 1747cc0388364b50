/*
 * Stores each sound event behind its own heap pointer, keyed by path, after repairing it and
 * logging each problem found. Adding a path again parks the older event in a second list instead
 * of freeing it, so references from earlier calls still hold.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/detail/normalise.h"
#include "engine/core/log.h"

namespace gz {

const SoundEvent& SoundBank::Add(SoundEvent event) {
  for (const std::string& problem : detail::NormaliseSoundEvent(event))
    Log::Warning("SoundBank: event \"" + event.path + "\": " + problem);
  auto stored = std::make_unique<const SoundEvent>(std::move(event));
  // This refers to the heap object, so it stays good when the pointer moves into the map.
  const SoundEvent& result = *stored;
  auto it = events_.find(result.path);
  if (it != events_.end()) {
    Log::Warning("SoundBank: event \"" + result.path +
                 "\" was added twice; the newer definition replaces the older one.");
    replaced_.push_back(std::move(it->second));
    it->second = std::move(stored);
  } else {
    events_.emplace(result.path, std::move(stored));
  }
  return result;
}

const SoundEvent* SoundBank::Find(std::string_view path) const {
  auto it = events_.find(path);
  return it == events_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(events_.size());
  for (const auto& [path, event] : events_) paths.push_back(path);
  return paths;
}

}  // namespace gz
