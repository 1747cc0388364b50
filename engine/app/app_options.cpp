#include "engine/app/app_options.h"

#include <charconv>
#include <cstdio>

namespace gz {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* AppUsage() {
  return "usage: grimzel [options]\n"
         "  --offscreen          render without a window (EGL)\n"
         "  --size WxH           screen size in pixels (default 720x1280)\n"
         "  --scene NAME         open this scene instead of the first one\n"
         "  --fixed-dt S         every frame lasts S seconds; clocks are deterministic\n"
         "  --frames N           stop after N frames\n"
         "  --replay FILE        play input from a script\n"
         "  --record FILE        write the input of the run as a script\n"
         "  --screenshot PATH    write the last frame as a PNG\n"
         "  --dump-scene PATH    write the final state as JSON\n";
}

ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  AppOptions& o = out.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        out.error = a + " needs a value";
        return false;
      }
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
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0 ||
          o.width > 8192 || o.height > 8192) {
        out.error = "--size expects WxH, for example 720x1280 (got '" + v + "')";
        return out;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return out;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return out;
      if (!ParseNumber(v, o.fixed_dt) || o.fixed_dt <= 0.0f || o.fixed_dt > 1.0f) {
        out.error = "--fixed-dt expects seconds between 0 and 1 (got '" + v + "')";
        return out;
      }
    } else if (a == "--frames") {
      if (!value(v)) return out;
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        out.error = "--frames expects a whole number of at least 1 (got '" + v + "')";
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
      out.error = "unknown option '" + a + "'";
      return out;
    }
  }
  return out;
}

}  // namespace gz
