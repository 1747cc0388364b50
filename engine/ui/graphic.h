#pragma once
// Graphic: the base of everything a canvas draws (UiImage, RawImage, Text). A graphic fills its
// object's RectTransform, carries a colour, and can be the target of touches.
//
// Hit testing: a graphic is hit where its rectangle covers the screen point, when it is enabled,
// on an active object, `raycastTarget` is set and no canvas group above it turns blocking off.
// Its colour (alpha 0 included) does not matter: an invisible image still catches touches.

#include "engine/camera/ray.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/ui/rect_utility.h"

namespace gz {

class Camera;
class Canvas;
class RectTransform;
class UiDrawList;

// What the canvas tells a graphic that draws itself.
struct UiDrawContext {
  float alpha = 1.0f;               // the canvas-group alpha above the graphic
  float pixelsPerWorldUnit = 1.0f;  // screen pixels per world unit on the canvas plane
};

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
  ~Graphic() override = default;

  // ---- Look --------------------------------------------------------------------------------
  Color color = Color::White();
  // Whether touches can land on this graphic.
  bool raycastTarget = true;

  // ---- Placement -----------------------------------------------------------------------------
  // The object's RectTransform (nullptr only while a scene is still being built).
  RectTransform* rectTransform() const;
  // The canvas that draws it (the topmost one above), or nullptr.
  Canvas* canvas() const;

  // ---- Hit testing -----------------------------------------------------------------------------
  // Whether the graphic's rectangle covers the screen point seen through `camera` (null: pixels).
  bool Raycast(Vec2 screen_point, const Camera* camera) const;
  // The same for a ray already made (one per canvas and finger), with the rectangle known.
  bool RaycastRay(const ScreenRay& ray) const;
  bool RaycastRay(const ScreenRay& ray, const Rect& rect) const;

  // ---- Size --------------------------------------------------------------------------------
  // The size the content wants (a sprite's pixels, a text's extent); the rectangle's by default.
  virtual Vec2 preferredSize() const;
  // Sizes the rectangle to preferredSize().
  void SetNativeSize();

  // ---- Drawing (engine side) ---------------------------------------------------------------
  // Appends this graphic to the canvas's list.
  virtual void Draw(UiDrawList& list, const UiDrawContext& context) const = 0;
  // The tint a control's transition lays over the colour (pressed, disabled…); white by default.
  Color stateTint() const { return state_tint_; }
  void SetStateTint(Color tint) { state_tint_ = tint; }
  // colour × tint × alpha: what reaches the vertices.
  Color DrawColor(float alpha) const;

  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;

 private:
  Color state_tint_ = Color::White();
};

}  // namespace gz
