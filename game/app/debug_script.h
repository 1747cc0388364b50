#pragma once
// DebugScript: the one on-screen debug text of the whole app. The DebugScript that starts last
// registers its own UI text; from then on any code can add a line to it or replace it. Before
// any DebugScript has started both calls do nothing, so diagnostics never need a guard.
//
//   DebugScript::AddDebugText("Memory: 3072 MB");  // "\nMemory: 3072 MB" appended

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Text;
}

namespace grimzel {

class DebugScript : public gz::Behaviour {
  GZ_COMPONENT(DebugScript)
  DebugScript() = default;
  DebugScript(const DebugScript&) = default;

  // The registered debug text; missing until a DebugScript has started.
  static gz::Ref<gz::Text> T_DebugText;

  // ---- Scene values -----------------------------------------------------------------------------
  bool B_DebugActive = false;  // whether the text is shown; it collects lines either way
  GZ_FIELDS(B_DebugActive)

  // ---- Writing ----------------------------------------------------------------------------------
  // Appends a line break and the text.
  static void AddDebugText(std::string_view AddedText);
  // Replaces the whole text.
  static void GiveDebugText(std::string_view Text);

  // Whether the person running the game asked for the debug overlays (GRIMZEL_DEBUG_OVERLAYS=1):
  // a child never sees the frame-rate window unless a grown-up turned it on.
  static bool OverlaysAsked();

  // Registers the Text on this object, shows or hides it, and empties it.
  void Start() override;
};

}  // namespace grimzel
