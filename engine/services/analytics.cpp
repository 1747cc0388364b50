#include "engine/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "engine/services/paths.h"

namespace gz {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (1 to 4), or 0 when the bytes
// there are not one: a stray continuation byte, a cut-off sequence, an overlong form, a
// surrogate or a code point past U+10FFFF.
size_t Utf8SequenceLength(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (size_t n = Utf8SequenceLength(text.substr(i)); n > 0) {
          out.append(text.substr(i, n));
          i += n - 1;
        } else {
          // JSON text must be UTF-8; a byte that is not part of a character becomes U+FFFD
          // so that the line still parses.
          out += "\\ufffd";
        }
    }
  }
  return out + "\"";
}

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
  int err = errno;
  if (fd >= 0) ::close(fd);
  if (n != static_cast<ssize_t>(line.size())) {
    Log::Warning("Analytics event \"" + std::string(name) + "\" was not recorded in " + path + ": " +
                 std::strerror(err) + ".");
  }
}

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
