#include "engine/core/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/printable_text.h"

namespace gz {

namespace {

// A script saved with CRLF line ends reads the same: '\r' is blank space.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !IsBlank(line[j])) ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Where the comment starts: the first '#' that no backslash escapes.
size_t CommentStart(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '#') {
      return i;
    }
  }
  return std::string_view::npos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Typed text as a line holds it: \\ \# \n \r \t and \xNN stand for the byte they name; any
// other backslash is kept as it is, so older scripts read as they always did.
std::string UnescapeText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[i + 1];
    if (c == '\\' || c == '#') {
      out += c;
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
      i += 2;
    } else {
      out += '\\';
      continue;
    }
    ++i;
  }
  return out;
}

// The inverse: what a line cannot hold as it is (a comment mark, a line break, the blanks a
// line loses at its ends) is escaped, so recorded typing replays byte for byte.
std::string EscapeText(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool at_an_end = i == 0 || i + 1 == s.size();
    if (c == '\\' || c == '#') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == ' ' && at_an_end) {
      out += "\\x20";
    } else {
      out += c;
    }
  }
  return out;
}

std::string RestAfter(std::string_view line, std::string_view word) {
  size_t at = static_cast<size_t>(word.data() - line.data()) + word.size();
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::string rest(line.substr(at));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

}  // namespace

ParsedScript ParseInputScript(std::string_view text, std::string_view source) {
  ParsedScript out;
  // An editor on Windows may start the file with a byte-order mark; it is no part of line 1.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string where = PrintableText(source) + ":";
  int line_no = 0;
  int64_t last_frame = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    std::string_view line = raw;
    if (size_t hash = CommentStart(line); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = SplitWords(line);
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto fail = [&](const std::string& why) {
      out.error =
          where + std::to_string(line_no) + ": " + why + " (got \"" + PrintableText(raw) + "\")";
    };
    constexpr const char* kTouchForm =
        "expected: <frame> touch ID began|moved|stationary|ended|cancelled X Y";
    ScriptEvent ev;
    ev.line = line_no;
    if (!ParseNumber(words[0], ev.frame) || ev.frame < 0) {
      fail("the line must start with a frame number");
      return out;
    }
    // Played in the order written: a line back in time is a mistake (two scripts pasted
    // together, a typo), not something to sort away in silence.
    if (ev.frame < last_frame) {
      fail("frame " + std::to_string(ev.frame) + " comes after frame " +
           std::to_string(last_frame) + ": lines must be in frame order");
      return out;
    }
    last_frame = ev.frame;
    if (words.size() < 2) {
      fail("a verb must follow the frame number");
      return out;
    }
    std::string_view verb = words[1];
    if (verb == "touch") {
      float x = 0, y = 0;
      if (words.size() != 6 || !ParseNumber(words[2], ev.event.fingerId) ||
          !ParseTouchPhase(words[3], ev.event.phase) || !ParseNumber(words[4], x) ||
          !ParseNumber(words[5], y)) {
        fail(kTouchForm);
        return out;
      }
      if (ev.event.fingerId < 0) {
        fail("the touch ID must be 0 or more");
        return out;
      }
      // "nan" and "inf" read as numbers, but no finger is ever there.
      if (!std::isfinite(x) || !std::isfinite(y)) {
        fail("X and Y must be finite numbers of pixels");
        return out;
      }
      ev.event.type = InputEvent::Type::Touch;
      ev.event.position = {x, y};
    } else if (verb == "key") {
      if (words.size() != 4 || (words[2] != "down" && words[2] != "up")) {
        fail("expected: <frame> key down|up NAME");
        return out;
      }
      ev.event.type = words[2] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.event.key = KeyFromName(words[3]);
      if (ev.event.key == Key::None) {
        fail("unknown key name '" + PrintableText(words[3]) + "'");
        return out;
      }
    } else if (verb == "tap") {
      if (words.size() < 3) {
        fail("expected: <frame> tap PATH");
        return out;
      }
      ev.tap_path = RestAfter(line, words[1]);
      ev.event.type = InputEvent::Type::Touch;
    } else if (verb == "text") {
      ev.event.type = InputEvent::Type::Text;
      ev.event.text = words.size() >= 3 ? UnescapeText(RestAfter(line, words[1])) : "";
    } else {
      fail("unknown verb '" + PrintableText(verb) + "' (touch, key, tap or text)");
      return out;
    }
    out.events.push_back(std::move(ev));
    if (end == text.size()) break;
  }
  return out;
}

ParsedScript LoadInputScript(const std::string& path) {
  ParsedScript out;
  const std::string shown = "'" + PrintableText(path) + "'";
  // A folder or a device opens and reads as nothing, which would play as an empty script and
  // hide the mistake; an empty regular file is a real, empty script.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    out.error =
        "input script " + shown +
        " is not a regular file (a folder, a device or a pipe): give the path of a script file";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot open input script " + shown + ": check the path and its permissions";
    return out;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    out.error = "could not read input script " + shown + " to its end";
    return out;
  }
  return ParseInputScript(ss.str(), path);
}

void ScriptedInput::Poll(int64_t frame, std::vector<InputEvent>& out) {
  for (auto it = pending_releases_.begin(); it != pending_releases_.end();) {
    if (it->first <= frame) {
      out.push_back(it->second);
      it = pending_releases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& ev = events_[next_++];
    if (ev.tap_path.empty()) {
      out.push_back(ev.event);
      continue;
    }
    std::optional<Vec2> point = resolver_ ? resolver_(ev.tap_path) : std::nullopt;
    if (!point) {
      errors_.push_back(PrintableText(source_) + ":" + std::to_string(ev.line) + ": tap " +
                        PrintableText(ev.tap_path) + ": no such active object on screen");
      continue;
    }
    // A finger id far from real fingers, so a tap never collides with a scripted touch.
    InputEvent press;
    press.type = InputEvent::Type::Touch;
    press.fingerId = 9;
    press.phase = TouchPhase::Began;
    press.position = *point;
    out.push_back(press);
    InputEvent release = press;
    release.phase = TouchPhase::Ended;
    pending_releases_.emplace(frame + 1, release);
  }
}

std::string FormatScriptLine(int64_t frame, const InputEvent& e) {
  char buf[160];
  switch (e.type) {
    case InputEvent::Type::Touch:
      std::snprintf(buf, sizeof buf, "%lld touch %d %s %g %g", static_cast<long long>(frame),
                    e.fingerId, TouchPhaseName(e.phase), e.position.x, e.position.y);
      return buf;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
      std::snprintf(buf, sizeof buf, "%lld key %s %s", static_cast<long long>(frame),
                    e.type == InputEvent::Type::KeyDown ? "down" : "up", KeyName(e.key));
      return buf;
    case InputEvent::Type::Text:
      return std::to_string(frame) + " text " + EscapeText(e.text);
  }
  return {};
}

}  // namespace gz
