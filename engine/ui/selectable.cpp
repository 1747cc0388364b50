/*
 * Tracks pointer and selection events for a control and turns them into one state, shown as a tint
 * on a graphic. The handlers only update a finger count and two flags; the state is derived from
 * these whenever it is asked for, together with the control's own switch and the canvas groups
 * above it. RefreshTint derives it again from a group result passed in by the caller. Attaching
 * links the control into the RectTransform's parts, and detaching unlinks it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/ref_remap.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/detail/parts.h"
#include "engine/ui/event_system.h"

namespace gz {

Selectable::Selectable(const Selectable& other)
    : Component(other),
      targetGraphic(other.targetGraphic),
      transition(other.transition),
      colors(other.colors),
      interactable_(other.interactable_) {}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    const RectTransform* rt = RectTransform::Of(*g);
    const CanvasGroup* group = rt ? rt->parts().group : nullptr;
    // A disabled group is passed over entirely, so neither its block nor its ignoreParentGroups
    // counts.
    if (!group || !group->enabled()) continue;
    if (!group->interactable) return false;
    // Ends the climb only after this group's own flag has been checked; a blocking group higher up
    // then has no effect.
    if (group->ignoreParentGroups) break;
  }
  return true;
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Pressed is tested before Selected because a press also selects the control, and the selected
  // state would otherwise hide it.
  if (pointer_down_ && IsPointerInside()) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (IsPointerInside()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (EventSystem* es = world().FindSystem<EventSystem>()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) { ++pointer_inside_; }

void Selectable::OnPointerExit(PointerEventData&) {
  // An exit can arrive after OnDisable has reset the count. Without the floor it would fall to -1,
  // and the next enter would only bring it back to 0, leaving a finger unnoticed.
  if (pointer_inside_ > 0) --pointer_inside_;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointer_down_ = true;
  Select();
}

// Clears the flag without asking IsInteractable(), so a control switched off during a press does
// not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pointer_down_ = false; }
void Selectable::OnSelect(BaseEventData&) { selected_ = true; }
void Selectable::OnDeselect(BaseEventData&) { selected_ = false; }

void Selectable::RefreshTint(bool groups_allow) {
  Graphic* g = targetGraphic.Get();
  if (!g && !targetGraphic.IsDestroyed()) {
    // Left empty (or the graphic was added after the control woke): the object's own graphic.
    const RectTransform* rt = RectTransform::Of(gameObject());
    g = rt ? rt->parts().graphic : nullptr;
  }
  if (!g) return;
  if (transition == SelectableTransition::None) {
    // Written on each call, so a tint left from ColorTint disappears when the transition is
    // changed to None.
    g->SetStateTint(Color::White());
    return;
  }
  // The walk already knows what the groups above allow: no second climb up the hierarchy.
  SelectionState state = SelectionState::Disabled;
  // This ranking must stay the same as in currentState(), or the tint and the reported state would
  // disagree.
  if (interactable_ && groups_allow) {
    state = pointer_down_ && IsPointerInside() ? SelectionState::Pressed
            : selected_                        ? SelectionState::Selected
            : IsPointerInside()                ? SelectionState::Highlighted
                                               : SelectionState::Normal;
  }
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  g->SetStateTint(c * colors.colorMultiplier);
}

void Selectable::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::selectable);
  EventSystem::Of(world());
}

void Selectable::OnDetach() { detail::UnlinkUiPart(*this, &RectTransform::Parts::selectable); }

void Selectable::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::selectable);
  // Fills in the target only when none was set, so an explicit choice is kept.
  if (!targetGraphic) {
    if (const RectTransform* rt = RectTransform::Of(gameObject()); rt && rt->parts().graphic)
      targetGraphic = rt->parts().graphic;
  }
}

void Selectable::OnDisable() {
  // A control that goes away forgets the fingers on it, so it does not come back pressed.
  pointer_inside_ = 0;
  pointer_down_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetStateTint(Color::White());
}

void Selectable::RemapRefs(const RefRemap& remap) { remap(targetGraphic); }

}  // namespace gz
