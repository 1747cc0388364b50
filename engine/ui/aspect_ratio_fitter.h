#pragma once
// AspectRatioFitter: keeps its element at a width-to-height ratio, applied every frame before the
// element's children are laid out.
//
//   WidthControlsHeight  height = width / aspectRatio
//   HeightControlsWidth  width = height * aspectRatio
//   FitInParent          as large as fits inside the parent, centred on the anchors' middle
//   EnvelopeParent       as small as covers the parent (a camera picture filling the screen)

#include "engine/core/component.h"

namespace gz {

class RectTransform;

enum class AspectMode {
  None,
  WidthControlsHeight,
  HeightControlsWidth,
  FitInParent,
  EnvelopeParent
};

class AspectRatioFitter : public Component {
  GZ_COMPONENT(AspectRatioFitter)
  AspectRatioFitter() = default;
  AspectRatioFitter(const AspectRatioFitter&) = default;

  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;  // width / height

  // Sizes `self` (the fitter's own RectTransform) now.
  void Apply(RectTransform& self) const;

  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;
};

}  // namespace gz
