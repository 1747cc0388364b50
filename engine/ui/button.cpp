/*
 * Runs the click listeners for a pointer click or a call from code.
 */
#include "engine/ui/button.h"

namespace gz {

bool Button::Press(bool even_if_not_interactable) {
  if (!even_if_not_interactable && !(IsActiveAndEnabled() && IsInteractable())) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace gz
