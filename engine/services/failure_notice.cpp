/*
 * Keeps a failing flag beside the last cause, so a first failure with an empty cause still logs
 * and a recovery without a failure stays silent.
 */
#include "engine/services/failure_notice.h"

namespace gz {

bool FailureNotice::Failed(const std::string& cause, const std::string& line, LogLevel level) {
  if (failing_ && cause == cause_) return false;
  failing_ = true;
  cause_ = cause;
  Log::Write(level, line);
  return true;
}

void FailureNotice::Recovered(const std::string& line) {
  if (!failing_) return;
  failing_ = false;
  cause_.clear();
  Log::Info(line);
}

}  // namespace gz
