#pragma once
// CanvasExpand: keeps the whole reference layout (1080 x 1920) on screen in portrait and in
// landscape. The canvas matches the width on screens narrower than the reference and the height
// on wider ones, so the reference rectangle always fits and the extra room goes to the sides
// (landscape) or to the top and bottom (tall phones).

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/ui/canvas.h"

namespace grimzel {

class CanvasExpand : public gz::Behaviour {
  GZ_COMPONENT(CanvasExpand)
  CanvasExpand() = default;
  CanvasExpand(const CanvasExpand&) = default;

  void Update() override {
    gz::Canvas* canvas = GetComponent<gz::Canvas>();
    const gz::Input& in = input();
    if (!canvas || in.screenWidth() <= 0 || in.screenHeight() <= 0) return;
    const gz::Vec2 ref = canvas->scaler.referenceResolution;
    const float aspect = static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight());
    canvas->scaler.matchWidthOrHeight = aspect > ref.x / ref.y ? 1.0f : 0.0f;
  }
};

}  // namespace grimzel
