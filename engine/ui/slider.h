#pragma once
// Slider: a value between minValue and maxValue (0 and 1 by default) shown by a fill rectangle
// that grows from one end and a handle that rides on it. A finger pressing or dragging on the
// slider sets the value where it is, when the slider is interactable; code sets it with SetValue
// (a progress bar). Every change runs the value-changed listeners with the new value.
//
// The fill and handle are laid out through their anchors inside their parents, so they follow
// the slider whatever its size: the fill spans anchors 0..value along the direction, the handle
// sits at anchor value.

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace gz {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
  GZ_COMPONENT(Slider)
  Slider() = default;
  Slider(const Slider&) = default;

  // ---- Settings ----------------------------------------------------------------------------
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged{"Slider.onValueChanged"};

  // ---- Value -------------------------------------------------------------------------------
  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners run when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // ---- Pointer -----------------------------------------------------------------------------
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  void Awake() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  float Clamped(float v) const;
  void UpdateVisuals() const;
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0.0f;
};

}  // namespace gz
