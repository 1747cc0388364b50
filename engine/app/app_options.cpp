/*
 * Turns the command line into an AppOptions and builds the text that --help prints. Parsing is one
 * pass from left to right that stops at the first mistake and reports it as a message in the
 * result; nothing is printed and the process is not ended here. The help text is made of constant
 * sections, with the scene names wrapped and inserted after the options.
 */
#include "engine/app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/printable_text.h"

namespace gz {

namespace {

// Succeeds only when the number uses up the whole string, so "12px" and an empty string fail. The
// output may already be overwritten on failure: "12px" leaves 12 in it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A value echoed in a message, quoted, with the bytes that would drive the terminal escaped.
std::string Shown(const std::string& v) { return "'" + PrintableText(v) + "'"; }

// Everything a tester needs to drive the game from a shell, without the source. Lines stay
// within 80 columns; each table's second column is aligned.
constexpr const char* kOptions =
    "usage: grimzel [options]\n"
    "\n"
    "Options:\n"
    "  --offscreen          render without a window (EGL) and without sound\n"
    "  --size WxH           screen size in pixels (default 720x1280, at most 8192)\n"
    "  --scene NAME         open this scene instead of the first one\n"
    "  --fixed-dt S         every frame lasts S seconds (0 < S <= 1): deterministic\n"
    "  --frames N           stop after N frames (default: when the window closes)\n"
    "  --replay FILE        play the input from a script, not the mouse and keys\n"
    "  --record FILE        write the input of the run as a script\n"
    "  --screenshot PATH    write the last frame as a PNG\n"
    "  --dump-scene PATH    write the final state as JSON\n"
    "  -h, --help           show this help\n";

// Backslashes are doubled for the C++ literal: the four in the last line print as two.
constexpr const char* kScript =
    "Input script (--replay, --record): one event a line, frames in order,\n"
    "<frame> <verb> <arguments>; '#' starts a comment.\n"
    "  N touch ID began|moved|stationary|ended|cancelled X Y\n"
    "                       finger ID (0 or more) at X Y: pixels, origin bottom-left\n"
    "  N key down|up NAME   a key: A..Z, Alpha0..Alpha9, Space, Return, Escape, F1..\n"
    "  N tap PATH           press on the object at PATH, release in the next frame\n"
    "  N text TEXT          typed text: the rest of the line (\\# for #, \\n for a\n"
    "                       line break, \\\\ for a backslash)\n";

constexpr const char* kMouse =
    "Mouse in a window (second finger: pinch, twist, the mouth's smile and zigzag):\n"
    "  drag                 one finger (touch 0)\n"
    "  Ctrl+drag            a second finger mirrored about the window's centre\n"
    "  Shift+drag           a second finger that moves with the first\n"
    "  wheel                while two fingers are down: spread or close them\n"
    "  Alt+wheel            while two fingers are down: turn the second one\n";

constexpr const char* kEnvironment =
    "Environment:\n"
    "  GRIMZEL_DATA_DIR          saves and preferences ($XDG_DATA_HOME/grimzel)\n"
    "  GRIMZEL_EXTERNAL_DIR      where shared pictures go (the XDG pictures folder)\n"
    "  GRIMZEL_SYSTEM_LANGUAGE   language to play in, as fr or French (from LANG)\n"
    "  GRIMZEL_FAKE_CAMERA       1: a synthetic camera instead of the real ones\n"
    "  GRIMZEL_SYSTEM_MEMORY_MB  the memory size in MB the game believes it has\n"
    "  GRIMZEL_DEBUG_OVERLAYS    1: show the frame-rate window in the workshops\n"
    "  GRIMZEL_LOG               debug, warning, error or off (default: info)\n"
    "  SDL_VIDEODRIVER           SDL's video driver; offscreen and dummy show nothing\n";

// A new exit status goes in this table, in its order, with the code that returns it.
constexpr const char* kExitCodes =
    "Exit status:\n"
    "  0                    the run ended: --frames reached, the window closed, or\n"
    "                       Ctrl+C or SIGTERM (outputs written; a second one kills)\n"
    "  2                    a bad option or input script, a scene that cannot open,\n"
    "                       or an output (--record, --screenshot, --dump-scene)\n"
    "                       that could not be written\n"
    "  3                    the input script failed while it played (tap on nothing)\n";

}  // namespace

std::string AppUsage(const std::vector<std::string>& scene_names) {
  std::string usage = kOptions;
  if (!scene_names.empty()) {
    std::string scenes = "Scenes (--scene):";
    // Tracks the width of the line being built; the heading takes the first 17 columns.
    size_t column = scenes.size();
    for (size_t i = 0; i < scene_names.size(); ++i) {
      const std::string name =
          PrintableText(scene_names[i]) + (i + 1 < scene_names.size() ? "," : "");
      // The name already includes its comma, and the 1 is the space before it. After the heading,
      // a 60-character entry just fits (17 + 1 + 60 = 78), and one of 61 moves to a new line. That
      // line starts with one space, and the separator adds a second, giving a two-column indent.
      if (column + 1 + name.size() > 78) {
        scenes += "\n ";
        column = 1;
      }
      scenes += " " + name;
      column += 1 + name.size();
    }
    usage += "\n" + scenes + "\n";
  }
  // Each section ends with its own newline, so the one put in front shows as a blank line between
  // sections.
  for (const char* part : {kScript, kMouse, kEnvironment, kExitCodes})
    usage += std::string("\n") + part;
  return usage;
}

// On an error the options read so far stay in the result, so callers have to test `error` before
// using them. Asking for help does not end the parse: a bad option after --help is still reported.
// When an option is repeated, the later value wins.
ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  AppOptions& o = out.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty value, or the next option where a value belongs, would silently turn the option
    // off or swallow the option.
    auto value = [&](std::string& v) {
      // Only a double dash marks the next option, so "--frames -5" gets past this test and is
      // refused by the range check with its own message.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        out.error = a + " needs a value";
        return false;
      }
      // Moving the index here makes the outer loop skip the value instead of reading it as an
      // option.
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--offscreen") {
      o.offscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--size") {
      if (!value(v)) return out;
      const size_t x = v.find('x');
      // The test for a missing "x" has to come first, because npos + 1 wraps to 0 and the height
      // would be read from the start of the string. "720x1280" splits at index 3 into 720 and
      // 1280; "1x2x3" fails because "2x3" is not wholly a number.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0 ||
          o.width > 8192 || o.height > 8192) {
        out.error = "--size expects WxH, for example 720x1280 (got " + Shown(v) + ")";
        return out;
      }
    } else if (a == "--scene") {
      // Only the presence of a value is checked; whether such a scene exists is not decided here.
      if (!value(o.scene)) return out;
    } else if (a == "--fixed-dt") {
      // The finiteness test is what refuses "nan": both range comparisons are false for it.
      if (!value(v)) return out;
      // "nan" and "inf" parse as numbers; no frame lasts that long.
      if (!ParseNumber(v, o.fixed_dt) || !std::isfinite(o.fixed_dt) || o.fixed_dt <= 0.0f ||
          o.fixed_dt > 1.0f) {
        out.error = "--fixed-dt expects seconds between 0 and 1 (got " + Shown(v) + ")";
        return out;
      }
    } else if (a == "--frames") {
      if (!value(v)) return out;
      // The default of -1, meaning no limit, cannot be given explicitly.
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        out.error = "--frames expects a whole number of at least 1 (got " + Shown(v) + ")";
        return out;
      }
    } else if (a == "--replay") {
      if (!value(o.replay)) return out;
    } else if (a == "--record") {
      if (!value(o.record)) return out;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return out;
    } else if (a == "--dump-scene") {
      if (!value(o.dump_scene)) return out;
    } else {
      // Options are compared as whole arguments, so "--size=720x1280" ends up here, as does any
      // stray word.
      out.error = "unknown option " + Shown(a);
      return out;
    }
  }
  return out;
}

}  // namespace gz
