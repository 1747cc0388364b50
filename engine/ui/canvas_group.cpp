/*
 * Links the group into its object's RectTransform on attach, again on waking in case that came
 * later, and unlinks it on detach.
 */
#include "engine/ui/canvas_group.h"

#include "engine/ui/detail/parts.h"

namespace gz {

void CanvasGroup::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::group);
}

void CanvasGroup::OnDetach() { detail::UnlinkUiPart(*this, &RectTransform::Parts::group); }

void CanvasGroup::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::group);
}

}  // namespace gz
