/*
 * Ties a graphic to the RectTransform of its object, which supplies its rectangle, its canvas and
 * its default size. A hit test turns the screen point into a ray, brings that into the object's
 * local space and compares it with the rectangle there. Attaching enters the graphic in the
 * RectTransform's parts, and detaching takes it out.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/parts.h"
#include "engine/ui/rect_transform.h"

namespace gz {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rootCanvas() : nullptr;
}

bool Graphic::Raycast(Vec2 screen_point, const Camera* camera) const {
  return RaycastRay(ScreenPointToRay(camera, screen_point));
}

bool Graphic::RaycastRay(const ScreenRay& ray) const {
  const RectTransform* rt = rectTransform();
  return rt && RaycastRay(ray, rt->rect());
}

// Pure geometry: enabled, raycastTarget and canvas groups are not looked at here. The rectangle
// must be in the graphic's local space.
bool Graphic::RaycastRay(const ScreenRay& ray, const Rect& r) const {
  Vec3 local;
  if (!RayToLocalPoint(transform(), ray, local)) return false;
  return r.ContainsClosed({local.x, local.y});
}

Vec2 Graphic::preferredSize() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect().Size() : Vec2{};
}

void Graphic::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Read once before either axis changes, because the default preferredSize is the rectangle being
  // resized.
  const Vec2 size = preferredSize();
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

Color Graphic::DrawColor(float alpha) const {
  Color c = color * state_tint_;
  c.a *= alpha;
  return c;
}

void Graphic::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::graphic);
}

void Graphic::OnDetach() { detail::UnlinkUiPart(*this, &RectTransform::Parts::graphic); }

void Graphic::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::graphic);
}

}  // namespace gz
