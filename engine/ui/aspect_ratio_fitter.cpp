/*
 * Resizes an element to a width-to-height ratio, working from its own other side or from the
 * parent's size. The attach, wake and detach hooks keep the fitter linked in its object's
 * RectTransform.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/ui/detail/parts.h"
#include "engine/ui/rect_transform.h"

namespace gz {

void AspectRatioFitter::Apply(RectTransform& self) const {
  // Guards the divisions below; the rectangle keeps its size.
  if (aspectRatio <= 0.0f) return;
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      self.SetSizeWithCurrentAnchors(RectAxis::Vertical, self.rect().width / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      self.SetSizeWithCurrentAnchors(RectAxis::Horizontal, self.rect().height * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const RectTransform* parent = self.parentRect();
      const Vec2 p = parent ? parent->rect().Size() : Vec2{};
      if (p.x <= 0.0f || p.y <= 0.0f) return;
      const bool wider = p.x / p.y > aspectRatio;
      // Fit takes the parent's short side, envelope its long side.
      const bool use_height = (aspectMode == AspectMode::FitInParent) == wider;
      // With ratio 1 in a 200 x 100 parent, fit gives 100 x 100 and envelope 200 x 200.
      const Vec2 size = use_height ? Vec2{p.y * aspectRatio, p.y} : Vec2{p.x, p.x / aspectRatio};
      if (self.anchorMin() != Vec2{0, 0} || self.anchorMax() != Vec2{1, 1})
        self.SetAnchors({0, 0}, {1, 1});
      self.SetAnchoredPosition({0, 0});
      // Anchors stretched over the parent make the delta relative to its size: 100 x 100 in 200 x
      // 100 needs (-100, 0).
      self.SetSizeDelta(size - p);
      return;
    }
  }
}

void AspectRatioFitter::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::fitter);
}

void AspectRatioFitter::OnDetach() { detail::UnlinkUiPart(*this, &RectTransform::Parts::fitter); }

void AspectRatioFitter::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::fitter);
}

}  // namespace gz
