/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input is converted to a fraction along the track, then passes through SetNormalizedValue and
 * SetValue, where it is clamped, stored, drawn and announced in that order. SetValueWithoutNotify
 * and Awake clamp and draw too, but run no listeners.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/ref_remap.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_utility.h"

namespace gz {

float Slider::Clamped(float v) const {
  // Sorting the ends lets a range run backwards: minValue 10 and maxValue 0 still clamp to 0..10.
  const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamped(v);
  // An unchanged value stops here, so a listener that sets the same value again does not start a
  // loop.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range has no fraction to compute, so it counts as 0 instead of dividing by zero.
  if (minValue == maxValue) return 0.0f;
  return InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t)));
}

namespace {
bool IsReversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int AxisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::UpdateVisuals() const {
  const float t = normalizedValue();
  const int axis = AxisOf(direction);
  const bool reversed = IsReversed(direction);
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    if (reversed) {
      // A reversed fill grows from the far end: t = 0.25 spans anchors 0.75..1.
      mn[axis] = 1.0f - t;
    } else {
      mx[axis] = t;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // Equal anchors leave no stretch along the axis, so the handle's length there comes from its
    // sizeDelta alone.
    mn[axis] = mx[axis] = reversed ? 1.0f - t : t;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The fill's parent is the track the value is read along; the slider itself without a fill.
  const RectTransform* track = nullptr;
  if (const RectTransform* fill = fillRect.Get()) track = fill->parentRect();
  if (!track) track = RectTransform::Of(gameObject());
  if (!track) return;
  const Canvas* canvas = track->rootCanvas();
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*track, e.position, canvas ? canvas->camera() : nullptr,
                                          local))
    return;
  const Rect r = track->rect();
  const int axis = AxisOf(direction);
  const float extent = axis == 0 ? r.width : r.height;
  if (extent <= 0.0f) return;
  // With r.x = -100 and a width of 200, a local x of 50 gives 0.75, or 0.25 when reversed. Points
  // beyond the track are clamped later, in SetNormalizedValue.
  float t = (local[axis] - (axis == 0 ? r.x : r.y)) / extent;
  if (IsReversed(direction)) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base handler may have returned early without reporting it, so the condition is checked
  // again here.
  if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clamped(value_);
  UpdateVisuals();
}

void Slider::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(fillRect);
  remap(handleRect);
}

}  // namespace gz
