#pragma once
// Input scripts: text, one event a line, "<frame> <verb> <arguments>", '#' starts a comment.
//
//   12 touch 0 began 360 640      screen pixels, origin bottom-left
//   13 touch 0 moved 380 700      phases: began moved stationary ended cancelled
//   20 key down Z                 key names as KeyName() gives them
//   30 tap Canvas/Options         press on that object's screen point, release next frame
//   31 text Hola                  typed text (the rest of the line; \# \\ \n \r \t \xNN
//                                 stand for the bytes a line cannot hold as they are)
//
// Lines are in frame order (one frame may have several lines); an empty script, or one of
// comments only, plays nothing. A malformed line fails to parse with a message that names it as
// FILE:LINE and shows it with its unprintable bytes escaped. Touch IDs are 0 or more and
// positions finite.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace gz {

struct ScriptEvent {
  int64_t frame = 0;
  InputEvent event;
  std::string tap_path;  // non-empty for a tap
  int line = 0;
};

struct ParsedScript {
  std::vector<ScriptEvent> events;
  std::string error;  // empty when the script parsed
  bool ok() const { return error.empty(); }
};

// `source` names the script in messages (its file).
ParsedScript ParseInputScript(std::string_view text, std::string_view source = "input script");
// Only a regular file is a script: a folder or a device is refused.
ParsedScript LoadInputScript(const std::string& path);

// Plays a parsed script. Taps need the screen point of an object path, which the app resolves
// through its main camera.
class ScriptedInput : public InputSource {
 public:
  using PathResolver = std::function<std::optional<Vec2>(const std::string& path)>;

  explicit ScriptedInput(std::vector<ScriptEvent> events, std::string source = "input script")
      : events_(std::move(events)), source_(std::move(source)) {}
  void SetPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }
  void Poll(int64_t frame, std::vector<InputEvent>& out) override;
  // Taps whose path did not resolve, as "SOURCE:LINE: tap PATH: no such active object on screen".
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<ScriptEvent> events_;
  std::string source_;
  std::multimap<int64_t, InputEvent> pending_releases_;
  PathResolver resolver_;
  std::vector<std::string> errors_;
  size_t next_ = 0;
};

// Writes every frame's events in the script format (the app's --record).
std::string FormatScriptLine(int64_t frame, const InputEvent& e);

}  // namespace gz
