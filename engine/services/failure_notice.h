#pragma once
// A failure that repeats (a save every frame onto a full disk) is worth one log line per cause:
// this remembers the cause last reported, logs a new one once, and says so when it clears.
//
//   FailureNotice notice;
//   if (!Save(&why)) notice.Failed(why, "Preferences were not saved: " + why);
//   else notice.Recovered("Preferences are saved again");

#include <string>

#include "engine/core/log.h"

namespace gz {

class FailureNotice {
 public:
  // Logs `line` unless `cause` is the one reported last. True when it logged.
  bool Failed(const std::string& cause, const std::string& line, LogLevel level = LogLevel::Error);
  // After a reported failure, logs `line` as information and forgets the cause.
  void Recovered(const std::string& line);
  bool Failing() const { return failing_; }

 private:
  std::string cause_;
  bool failing_ = false;
};

}  // namespace gz
