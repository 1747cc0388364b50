#pragma once
// Canvas: the root of a UI tree, drawn by a UI camera ("screen space through a camera") or, with
// no camera, straight in screen pixels. Every frame the canvas sizes its root rectangle to the
// screen divided by its scale factor and, with a camera, places that rectangle facing the camera
// at `planeDistance` in front of it, scaled so that it exactly fills the camera's view. So a
// child anchored to the top-right corner sits at the screen's top-right corner on every device.
//
// The scaler keeps layouts made for a reference resolution (1080 x 1920, portrait) working on
// phones and tablets: the scale factor is screen / reference in width (match 0), in height
// (match 1), or a logarithmic blend of the two in between.
//
//   auto& canvas = ui.AddComponent<Canvas>(CanvasDef{.worldCamera = &ui_camera,
//                                                    .scaler = {.matchWidthOrHeight = 0.5f}});
//
// Drawing order: canvases by sortingOrder (lower first, behind), ties by creation; inside a
// canvas, the hierarchy depth-first (parents before children, earlier siblings before later
// ones). What is drawn last is on top and is the first to be hit by a touch. A Canvas below
// another Canvas is part of that one's tree.

#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/ui/draw_list.h"

namespace gz {

class Graphic;
class RectTransform;

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,  // follows the screen against the reference resolution
};

struct CanvasScaler {
  CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;  // 0: match the width, 1: the height
  float scaleFactor = 1.0f;         // ConstantPixelSize only

  // Pixels per canvas unit on a screen of this size.
  float ScaleFactorFor(Vec2 screen) const;
};

struct CanvasDef {
  Camera* worldCamera = nullptr;  // null: drawn in screen pixels, without a camera
  float planeDistance = 100.0f;   // how far in front of the camera the canvas stands
  int sortingOrder = 0;
  CanvasScaler scaler{};
};

class Canvas : public Component {
  GZ_COMPONENT(Canvas)
  Canvas() = default;
  explicit Canvas(const CanvasDef& def);
  // A copy draws nothing until the next frame lays it out.
  Canvas(const Canvas& other);

  // ---- Settings ------------------------------------------------------------------------------
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  CanvasScaler scaler;

  // ---- As laid out this frame ----------------------------------------------------------------
  // The camera that draws it; null for a canvas drawn in screen pixels.
  const Camera* camera() const { return worldCamera.Get(); }
  RectTransform& rectTransform() const;
  float scaleFactor() const { return scale_factor_; }
  // The root rectangle's size in canvas units (the screen's pixels / scaleFactor).
  Vec2 size() const;
  // No Canvas above it: it is drawn and hit on its own.
  bool isRootCanvas() const;
  // Enabled on an active object, and its camera (if one was given) still there, enabled and
  // active: a canvas whose camera is switched off is neither drawn nor hit.
  bool IsVisible() const;
  // What it draws, rebuilt after LateUpdate each frame (see draw_list.h).
  const UiDrawList& drawList() const { return draw_list_; }

  // ---- Engine side ---------------------------------------------------------------------------
  // Sizes and places the root rectangle for a screen of this size.
  void UpdateRoot(Vec2 screen);
  // A graphic in drawing order with what the canvas groups above it say.
  struct Drawn {
    Graphic* graphic;
    Rect rect;  // the graphic's rectangle in its own space, as laid out this pass
    float alpha;
    bool blocksRaycasts;
    bool interactable;
  };
  std::vector<Drawn>& drawn() { return drawn_; }
  const std::vector<Drawn>& drawn() const { return drawn_; }
  UiDrawList& mutable_draw_list() { return draw_list_; }

  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;

 private:
  float scale_factor_ = 1.0f;
  std::vector<Drawn> drawn_;
  UiDrawList draw_list_;
};

}  // namespace gz
