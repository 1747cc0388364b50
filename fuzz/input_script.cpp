// The input script parser and player on any text: a bad line is refused with a message, never a
// crash; what parses plays into a real world's input; a parsed event written back in the
// script format parses to the same event.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/input_script.h"
#include "engine/core/world.h"

namespace {

// Written coordinates keep a few decimals, so far-off points round more in absolute terms.
bool Near(float a, float b) { return std::fabs(a - b) <= 0.01f + 1e-5f * std::fmax(std::fabs(a), std::fabs(b)); }

bool SameEvent(const gz::InputEvent& a, const gz::InputEvent& b) {
  return a.type == b.type && a.fingerId == b.fingerId && a.phase == b.phase && a.key == b.key &&
         a.text == b.text &&
         (a.type != gz::InputEvent::Type::Touch || (Near(a.position.x, b.position.x) && Near(a.position.y, b.position.y)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gz::ParsedScript parsed = gz::ParseInputScript(text);
  if (!parsed.ok()) return 0;

  for (const gz::ScriptEvent& e : parsed.events) {
    if (!e.tap_path.empty()) continue;
    const std::string line = gz::FormatScriptLine(e.frame, e.event);
    gz::ParsedScript again = gz::ParseInputScript(line);
    if (!again.ok() || again.events.size() != 1 || again.events[0].frame != e.frame ||
        !SameEvent(again.events[0].event, e.event))
      __builtin_trap();
  }

  // Play the first frames of it into a world; frames far in the future are not waited for.
  gz::ScriptedInput script(std::move(parsed.events));
  script.SetPathResolver([](const std::string&) { return std::optional<gz::Vec2>(gz::Vec2{100, 100}); });
  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  world.input().SetScreenSize(720, 1280);
  world.SetInputSource(&script);
  for (int frame = 0; frame < 64; ++frame) world.Step(1.0f / 60.0f);
  for (const gz::Touch& t : world.input().touches())
    if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y)) __builtin_trap();
  return 0;
}
