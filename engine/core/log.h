#pragma once
// The engine log: plain lines with a level. The game writes its diagnostics here ("SaveData",
// "Loading progress: 0.9"); tests capture and search it. Thread-safe, so the audio thread may log.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gz {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace Log {

// ---- Writing ----------------------------------------------------------------------------
void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
inline void Info(std::string_view m) { Write(LogLevel::Info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::Error, m); }

// ---- Sinks ------------------------------------------------------------------------------
using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);     // returns an id for RemoveSink
void RemoveSink(int id);
// Lines at or above this level are echoed to stderr (default Info; GRIMZEL_LOG=debug|warning|error|off).
void SetEchoLevel(LogLevel level);
void SetEchoEnabled(bool enabled);

}  // namespace Log

// Collects every line written while it lives; what tests use to read "the engine log".
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view fragment) const;            // any line containing it
  int Count(std::string_view fragment) const;                // lines containing it
  bool HasLevel(LogLevel level) const;                       // any line at exactly this level
  std::vector<Line> Lines() const;
  std::string Text() const;                                  // all lines, newline-joined
  void Clear();

 private:
  int sink_id_;
  bool restore_echo_;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace gz
