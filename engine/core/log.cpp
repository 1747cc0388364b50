/*
 * Sends each log line to stderr and to registered sinks, all under one process-wide mutex. A
 * capture registers a sink that copies lines into its own buffer, guarded by a second mutex, and
 * its queries read that buffer. Writing takes the log mutex first and the buffer mutex second, so
 * nothing holding a buffer mutex may log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace gz {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next_id = 1;
  bool echo = true;
  LogLevel echo_level = LogLevel::Info;

  LogState() {
    // Any other value, "info" included, leaves the defaults: echo on at Info.
    if (const char* env = std::getenv("GRIMZEL_LOG")) {
      std::string v = env;
      if (v == "debug") echo_level = LogLevel::Debug;
      else if (v == "warning") echo_level = LogLevel::Warning;
      else if (v == "error") echo_level = LogLevel::Error;
      else if (v == "off") echo = false;
    }
  }
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may happen during exit
  return *state;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.echo_level) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  // Sinks get every level, whatever the echo settings. They run with the non-recursive mutex held,
  // so a sink that calls back into Log would deadlock.
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

int AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up from 1 and are not reused, so a stale id cannot remove a newer sink.
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void SetEchoLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo_level = level;
}

void SetEchoEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = enabled;
}

}  // namespace Log

struct LogCapture::State {
  std::mutex mutex;
  std::vector<Line> lines;
};

// The inner block releases the log mutex before AddSink locks it again. The sink shares ownership
// of the buffer rather than pointing at the capture.
LogCapture::LogCapture(bool echo) : state_(std::make_shared<State>()) {
  {
    LogState& s = gz::State();
    std::lock_guard lock(s.mutex);
    restore_echo_ = s.echo;
    // A capture can mute the echo but not turn it on: with echo already off, passing true still
    // gives false.
    s.echo = echo && s.echo;
  }
  auto state = state_;
  sink_id_ = Log::AddSink([state](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sink_id_);
  // Puts back the setting saved at construction, so nested captures must end in reverse order.
  Log::SetEchoEnabled(restore_echo_);
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  // A line counts once however often it holds the fragment; an empty fragment matches every line.
  for (const Line& l : state_->lines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogCapture::HasLevel(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  for (const Line& l : state_->lines)
    if (l.level == level) return true;
  return false;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  // Returns a copy, which stays valid while other threads go on logging.
  return state_->lines;
}

std::string LogCapture::Text() const {
  std::lock_guard lock(state_->mutex);
  std::string out;
  for (const Line& l : state_->lines) {
    out += l.text;
    out += '\n';
  }
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace gz
