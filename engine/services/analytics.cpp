/*
 * Appends analytics events to a local file as JSON lines and keeps the state of a local social
 * SDK. CustomEvent resolves the path, formats the line and writes it; a failed event is logged and
 * dropped, with no retry.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/services/json_text.h"
#include "engine/services/paths.h"

namespace gz {

// The entries come from a map, so they are written in key order, whatever order they were added
// in.
std::string FormatAnalyticsLine(std::string_view name, const AnalyticsEntries& entries, long long time) {
  std::string line = "{\"time\":" + std::to_string(time) + ",\"event\":" + JsonQuote(name) + ",\"entries\":{";
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) line += ",";
    first = false;
    line += JsonQuote(key) + ":" + std::to_string(value);
  }
  return line + "}}";
}

std::string DesktopAnalytics::FilePath() const {
  return file_.empty() ? DataFolder() + "/analytics.jsonl" : file_;
}

void DesktopAnalytics::CustomEvent(std::string_view name, const AnalyticsEntries& entries) {
  const std::string path = ResolveGamePath(FilePath());
  if (path.empty()) return;  // refused, and logged, by the mapping
  const std::string line = FormatAnalyticsLine(name, entries, static_cast<long long>(std::time(nullptr))) + "\n";
  // One write of a whole line to an O_APPEND file: lines never interleave or tear.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ssize_t n = fd >= 0 ? ::write(fd, line.data(), line.size()) : -1;
  // Saved before close, which may overwrite errno.
  int err = errno;
  if (fd >= 0) ::close(fd);
  // A failed open leaves n at -1, so it is reported here as well.
  if (n != static_cast<ssize_t>(line.size())) {
    Log::Warning("Analytics event \"" + std::string(name) + "\" was not recorded in " + path + ": " +
                 std::strerror(err) + ".");
  }
}

// The flag is set before on_done runs, so a callback that checks IsInitialized sees true. A
// repeated call skips the log line but still calls back.
void DesktopSocialSdk::Init(std::function<void()> on_done) {
  if (!initialized_) Log::Info("Social SDK stand-in initialised (local only, nothing is sent).");
  initialized_ = true;
  if (on_done) on_done();
}

void DesktopSocialSdk::ActivateApp() {
  ++activations_;
  Log::Info("Social SDK stand-in: app activation event (local only).");
}

}  // namespace gz
