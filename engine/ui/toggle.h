#pragma once
// Toggle: an on/off switch. A tap flips it when it is interactable; every change of isOn (by a tap
// or by SetIsOn) runs the value-changed listeners with the new state. The checkmark graphic is
// shown while the toggle is on.

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace gz {

class Toggle : public Selectable, public IPointerClickHandler {
  GZ_COMPONENT(Toggle)
  Toggle() = default;
  Toggle(const Toggle&) = default;

  // The checkmark, enabled while the toggle is on.
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged{"Toggle.onValueChanged"};

  bool isOn() const { return is_on_; }
  // Listeners run only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  void ShowGraphic() const;
  bool is_on_ = true;
};

}  // namespace gz
