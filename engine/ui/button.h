#pragma once
// Button: runs its click listeners when a finger presses and lifts on it, if it is interactable.
//
//   button.onClick.AddListener([this] { NextWorkshop(); });
//   button.Press();                  // as a tap would: only when interactable
//   button.Press(/*even_if_not_interactable=*/true);
//   button.onClick.Invoke();         // the listeners, whatever the button's state
//
// A click needs the press and the release on the same button, with no drag in between taken by
// another object.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace gz {

class Button : public Selectable, public IPointerClickHandler {
  GZ_COMPONENT(Button)
  Button() = default;
  Button(const Button&) = default;

  UiEvent<> onClick{"Button.onClick"};

  // Fires the click from code. Listeners run when the button is active, enabled and
  // interactable, or always when `even_if_not_interactable`; returns whether they ran.
  bool Press(bool even_if_not_interactable = false);

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace gz
