#pragma once
// The registry of sound events: content adds every event once at start-up, emitters find them
// by path. Events handed out stay valid for the bank's lifetime, even when a path is
// registered again (the older definition is kept alive for voices still playing it).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_event.h"

namespace gz {

class SoundBank {
 public:
  SoundBank() = default;
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // ---- Filling (main thread, usually once at start-up) ------------------------------------
  // Checks and stores the event (problems are logged and repaired); returns the stored copy.
  const SoundEvent& Add(SoundEvent event);

  // ---- Looking up -------------------------------------------------------------------------
  // The event at this exact path, or nullptr.
  const SoundEvent* Find(std::string_view path) const;
  bool Contains(std::string_view path) const { return Find(path) != nullptr; }
  std::vector<std::string> Paths() const;  // sorted
  size_t Size() const { return events_.size(); }

 private:
  std::map<std::string, std::unique_ptr<const SoundEvent>, std::less<>> events_;
  std::vector<std::unique_ptr<const SoundEvent>> replaced_;
};

}  // namespace gz
