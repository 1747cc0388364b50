#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle. It sits on
// the element's object beside the Transform and drives it: the Transform's local position is the
// anchored position plus the anchor reference point; rotation and scale stay the Transform's own.
//
// Layout in the parent's local space (parent rectangle P, anchors a0..a1, pivot p, all in 0..1):
//
//   size         = P.size * (a1 - a0) + sizeDelta
//   local pos.xy = P.min + P.size * (a0 + (a1 - a0) * p) + anchoredPosition
//   rect()       = (-p * size, size): the rectangle around the pivot, in the element's own space
//
// An element without a parent rectangle (a canvas root, or one under a plain object) lays out in
// a zero-size parent rectangle at the parent's origin, so its anchored position is its local
// position.
//
// When a parent's rectangle changes (through a setter here, or the canvas following the screen
// size), its children shift so that their anchored positions hold. The Transform may also be
// written directly (a world position set by game code): the anchored position reads it back.
// After a re-parenting the element keeps its Transform pose and takes its anchored position from
// there.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace gz {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;
class AspectRatioFitter;
class Selectable;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
  GZ_COMPONENT(RectTransform)
  RectTransform() = default;
  // A copy (Instantiate) takes the layout values; its sibling links are found anew.
  RectTransform(const RectTransform& other);

  // The RectTransform of an object, or nullptr; a plain scan without a type search.
  static RectTransform* Of(const GameObject& object);

  // ---- Anchors and pivot (normalised in the parent rectangle / own rectangle) ------------
  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  // The anchored position holds, so the rectangle moves around the new pivot.
  void SetPivot(Vec2 v);

  // ---- Size and position -----------------------------------------------------------------
  Vec2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vec2 v);
  // Where the pivot is relative to the anchor reference point.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const;  // z is the Transform's local z
  void SetAnchoredPosition3D(Vec3 v);
  // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the width or height while keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // ---- Rotation and scale (the Transform's, here for readability) -----------------------
  Vec3 localScale() const;
  void SetLocalScale(Vec3 s);
  Quat localRotation() const;
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);

  // ---- Geometry ----------------------------------------------------------------------------
  // The rectangle in the element's own space (the pivot at the origin).
  Rect rect() const;
  // Corners in the element's own space and in the world: bottom-left, top-left, top-right,
  // bottom-right.
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // ---- Hierarchy -----------------------------------------------------------------------------
  // The parent's RectTransform, or nullptr.
  RectTransform* parentRect() const;
  // The topmost Canvas above (or on) this element, or nullptr.
  Canvas* rootCanvas() const;

  // ---- Engine side ---------------------------------------------------------------------------
  // Adopts a changed parent or parent rectangle now (the UI system does it every frame).
  void RefreshLayout() const;
  // The same when the parent's rectangle is already known (the canvas walk, top-down).
  void RefreshLayoutIn(const Rect& parent_rect) const;
  // rect() for a known parent rectangle.
  Rect RectIn(const Rect& parent_rect) const {
    const Vec2 size = Vec2::Scale(parent_rect.Size(), anchor_max_ - anchor_min_) + size_delta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  // Refreshes every RectTransform below this one (after this rectangle changed).
  void RefreshChildren() const;
  // Sets anchors, size and anchored position at once inside a known parent rectangle (layout
  // groups); children are refreshed only when the rectangle's size changed.
  void PlaceInParent(const Rect& parent_rect, Vec2 anchor_min, Vec2 anchor_max, Vec2 size_delta,
                     Vec2 anchored);

  // The UI parts on the same object, linked when they are attached, so the per-frame walk over
  // a canvas needs no type search.
  struct Parts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
    AspectRatioFitter* fitter = nullptr;
    Selectable* selectable = nullptr;
  };
  const Parts& parts() const { return parts_; }
  Parts& mutable_parts() { return parts_; }

  void OnAttach() override;

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  // Writes the local position for an anchored position under the current parent rectangle.
  void PlaceAt(Vec2 anchored) const;
  // The same with the reference point already refreshed.
  void WriteLocal(Vec2 anchored, float z) const;
  void AfterRectChange();

  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_delta_{100.0f, 100.0f};
  // The anchor reference point the local position was last laid out with, and under which parent.
  mutable Vec2 applied_reference_{};
  mutable const Transform* applied_parent_ = nullptr;
  mutable bool applied_ = false;
  Parts parts_;
};

}  // namespace gz
