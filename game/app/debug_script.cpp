/*
 * Keeps one static reference to a UI text, set by Start and read by the static writers, which
 * check it on each call and so need no instance.
 */
#include "game/app/debug_script.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace grimzel {

gz::Ref<gz::Text> DebugScript::T_DebugText;

void DebugScript::Start() {
  T_DebugText = GetComponent<gz::Text>();
  T_DebugText->gameObject().SetActive(B_DebugActive);
  T_DebugText->text.clear();
}

bool DebugScript::OverlaysAsked() {
  const char* v = std::getenv("GRIMZEL_DEBUG_OVERLAYS");
  // The null test must come first, since strcmp cannot take null. Only the exact text "1" counts.
  return v != nullptr && std::strcmp(v, "1") == 0;
}

void DebugScript::AddDebugText(std::string_view AddedText) {
  if (gz::Text* text = T_DebugText.Get()) {
    text->text += '\n';
    text->text += AddedText;
  }
}

void DebugScript::GiveDebugText(std::string_view Text) {
  if (gz::Text* text = T_DebugText.Get()) text->text = std::string(Text);
}

}  // namespace grimzel
