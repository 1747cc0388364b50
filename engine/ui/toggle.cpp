/*
 * Keeps the state and the graphic's enabled flag in step: both setters update the two together,
 * and SetIsOn alone goes on to run the listeners, after the graphic has changed.
 */
#include "engine/ui/toggle.h"

#include "engine/core/ref_remap.h"

namespace gz {

void Toggle::SetIsOn(bool on) {
  // Also ends the recursion when a listener sets the same value again.
  if (on == is_on_) return;
  is_on_ = on;
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() const {
  if (Graphic* g = graphic.Get()) g->SetEnabled(is_on_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!is_on_);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(graphic);
}

}  // namespace gz
