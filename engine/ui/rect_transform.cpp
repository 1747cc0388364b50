/*
 * Places a rectangle in its parent's by anchors, pivot and size delta, and keeps the Transform's
 * local position in step. The anchored position is not stored: it is the local position minus
 * applied_reference_, the anchor point found at the last refresh. RefreshLayout therefore has to
 * run before that position is read or written, and it shifts the Transform when the parent
 * rectangle has changed. Setters that alter the rectangle read the anchored position, change their
 * fields, write the position back with PlaceAt and then refresh the children.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/selectable.h"

namespace gz {

// The applied_ values and parts_ are left out, since they describe the original's parent and
// neighbouring components; the copy finds its own in its first layout and in OnAttach.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchor_min_(other.anchor_min_),
      anchor_max_(other.anchor_max_),
      pivot_(other.pivot_),
      size_delta_(other.size_delta_) {}

// Returns the first live one, or nullptr for an object without a rectangle.
RectTransform* RectTransform::Of(const GameObject& object) {
  // Compared by the type's name pointer: one virtual call per component, no dynamic_cast.
  for (const auto& c : object.components())
    if (c->TypeName() == kTypeName && c->IsAlive()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

// Notes the first component of each kind among those already on the object. The casts accept
// derived classes, so a RawImage fills the graphic slot and an InputField the selectable one.
void RectTransform::OnAttach() {
  for (const auto& c : gameObject().components()) {
    Component* p = c.get();
    if (p == this) continue;
    if (auto* g = dynamic_cast<Graphic*>(p); g && !parts_.graphic) parts_.graphic = g;
    if (auto* g = dynamic_cast<CanvasGroup*>(p); g && !parts_.group) parts_.group = g;
    if (auto* g = dynamic_cast<Canvas*>(p); g && !parts_.canvas) parts_.canvas = g;
    if (auto* g = dynamic_cast<GridLayoutGroup*>(p); g && !parts_.grid) parts_.grid = g;
    if (auto* g = dynamic_cast<AspectRatioFitter*>(p); g && !parts_.fitter) parts_.fitter = g;
    if (auto* g = dynamic_cast<Selectable*>(p); g && !parts_.selectable) parts_.selectable = g;
  }
}

// ---- Layout --------------------------------------------------------------------------------

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? Of(p->gameObject()) : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  // Overwritten at each canvas on the way up, so the outermost one is returned, or nullptr without
  // any.
  Canvas* found = nullptr;
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    if (const RectTransform* rt = Of(*g); rt && rt->parts_.canvas && rt->parts_.canvas->IsAlive())
      found = rt->parts_.canvas;
  return found;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

// The pivot picks a point between the two anchors. In a parent from x = -100 with width 200,
// anchors 0.5 and 1 with pivot 0.5 give 0.75, so the reference is at -100 + 150 = 50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vec2 a = anchor_min_ + Vec2::Scale(anchor_max_ - anchor_min_, pivot_);
  return parent.Min() + Vec2::Scale(parent.Size(), a);
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

void RectTransform::RefreshLayout() const { RefreshLayoutIn(ParentRect()); }

void RectTransform::RefreshLayoutIn(const Rect& parent_rect) const {
  const Transform* parent = transform().parent();
  const Vec2 reference = AnchorReference(parent_rect);
  if (applied_ && parent == applied_parent_) {
    // If the parent grows from -100..100 to -150..150, a child anchored to its right edge has its
    // reference move from 100 to 150. Its local x goes from 90 to 140, and the anchored position
    // stays -10.
    if (reference.x != applied_reference_.x || reference.y != applied_reference_.y) {
      // The parent rectangle changed under us: shift so the anchored position holds.
      Transform& t = transform();
      const Vec3 p = t.localPosition();
      const Vec2 shift = reference - applied_reference_;
      t.SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
  }
  // First layout or a new parent: the Transform's pose is kept as it is.
  applied_reference_ = reference;
  applied_parent_ = parent;
  applied_ = true;
}

void RectTransform::RefreshChildren() const {
  // A child without a RectTransform ends its branch: nothing below it is refreshed from here.
  for (const Transform* child : transform().children()) {
    if (const RectTransform* rt = Of(child->gameObject())) {
      rt->RefreshLayout();
      rt->RefreshChildren();
    }
  }
}

void RectTransform::PlaceAt(Vec2 anchored) const {
  RefreshLayout();
  WriteLocal(anchored, transform().localPosition().z);
}

void RectTransform::WriteLocal(Vec2 anchored, float z) const {
  Transform& t = transform();
  const Vec3 p{applied_reference_.x + anchored.x, applied_reference_.y + anchored.y, z};
  const Vec3 old = t.localPosition();
  // An unchanged write would still dirty every world matrix below (layout groups write each frame).
  if (p.x != old.x || p.y != old.y || p.z != old.z) t.SetLocalPosition(p);
}

void RectTransform::PlaceInParent(const Rect& parent_rect, Vec2 anchor_min, Vec2 anchor_max,
                                  Vec2 size_delta, Vec2 anchored) {
  // The old size has to be taken before the fields change, for the comparison at the end.
  const Vec2 old_size = RectIn(parent_rect).Size();
  anchor_min_ = anchor_min;
  anchor_max_ = anchor_max;
  size_delta_ = size_delta;
  // The anchored position is given outright, so nothing needs shifting first.
  applied_reference_ = AnchorReference(parent_rect);
  applied_parent_ = transform().parent();
  applied_ = true;
  WriteLocal(anchored, transform().localPosition().z);
  const Vec2 size = RectIn(parent_rect).Size();
  // Children are laid out within this rectangle in local units, so a mere move reaches them
  // through the Transform and needs no refresh.
  if (size.x != old_size.x || size.y != old_size.y) RefreshChildren();
}

// Without this, the children's Transforms would stay where the old rectangle put them until
// something asked for their layout.
void RectTransform::AfterRectChange() { RefreshChildren(); }

// ---- Anchors, pivot, size --------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchor_max_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchor_min_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Read under the old anchors, which matters on a first layout, when there is no reference yet.
  // PlaceAt then measures the same numbers from the new anchors, so the element itself may move.
  const Vec2 anchored = anchoredPosition();
  anchor_min_ = min;
  anchor_max_ = max;
  PlaceAt(anchored);
  AfterRectChange();
}

// The anchored position holds, so the rectangle moves around it: with anchors together and a width
// of 100, going from pivot 0.5 to 0 moves the left edge 50 to the right.
void RectTransform::SetPivot(Vec2 v) {
  const Vec2 anchored = anchoredPosition();
  pivot_ = v;
  PlaceAt(anchored);
  AfterRectChange();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v.x == size_delta_.x && v.y == size_delta_.y) return;
  const Vec2 anchored = anchoredPosition();
  size_delta_ = v;
  // The reference point does not depend on the own size, but children's rectangles do.
  PlaceAt(anchored);
  AfterRectChange();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  Vec2 d = size_delta_;
  // The size delta is what the size adds to the span between the anchors. For a size of 150 in a
  // parent 200 wide with anchors 0 and 1, it is 150 - 200 = -50.
  d[i] = size - ParentRect().Size()[i] * (anchor_max_[i] - anchor_min_[i]);
  SetSizeDelta(d);
}

// ---- Position ---------------------------------------------------------------------------------

Vec2 RectTransform::anchoredPosition() const {
  RefreshLayout();
  return transform().localPosition().xy() - applied_reference_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) { PlaceAt(v); }

Vec3 RectTransform::anchoredPosition3D() const {
  const Vec2 a = anchoredPosition();
  return {a.x, a.y, transform().localPosition().z};
}

// Unlike SetAnchoredPosition, which keeps the Transform's z, this writes it too.
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  RefreshLayout();
  WriteLocal(v.xy(), v.z);
}

// With size delta -20, pivot 0.5 and anchored position 0, offsetMin is 10 and offsetMax is -10: a
// margin of 10 inside the anchors on both sides.
Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vec2::Scale(size_delta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vec2::Scale(size_delta_, Vec2{1, 1} - pivot_);
}

// Moves the lower-left corner and holds the other. Taking that margin from 10 to 30 gives an
// offset of 20, anchored position 10 and size delta -40, so offsetMax is still 10 - 20 = -10.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  const Vec2 anchored = anchoredPosition() + Vec2::Scale(offset, Vec2{1, 1} - pivot_);
  size_delta_ -= offset;
  PlaceAt(anchored);
  AfterRectChange();
}

// The mirror case: the pivot point moves by the pivot's share of the offset, which leaves
// offsetMin as it was.
void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  const Vec2 anchored = anchoredPosition() + Vec2::Scale(offset, pivot_);
  size_delta_ += offset;
  PlaceAt(anchored);
  AfterRectChange();
}

// ---- Rotation and scale -------------------------------------------------------------------------

Vec3 RectTransform::localScale() const { return transform().localScale(); }
// Scale and rotation go straight to the Transform; rectangles are in local units, so no layout has
// to follow.
void RectTransform::SetLocalScale(Vec3 s) { transform().SetLocalScale(s); }
Quat RectTransform::localRotation() const { return transform().localRotation(); }
void RectTransform::SetLocalRotation(Quat q) { transform().SetLocalRotation(q); }
Vec3 RectTransform::localEulerAngles() const { return transform().localEulerAngles(); }
void RectTransform::SetLocalEulerAngles(Vec3 degrees) { transform().SetLocalEulerAngles(degrees); }

// ---- Corners ------------------------------------------------------------------------------------

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  // From the minimum corner by way of the upper left, with y up. RawImage::Draw hands the corners
  // to AddQuad in this order.
  return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
          Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // The shift for a changed parent rectangle has to reach the Transform before its matrix is read.
  RefreshLayout();
  std::array<Vec3, 4> c = GetLocalCorners();
  const Mat4& m = transform().localToWorldMatrix();
  for (Vec3& p : c) p = m.MultiplyPoint3x4(p);
  return c;
}

}  // namespace gz
