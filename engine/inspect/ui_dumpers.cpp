/*
 * Finds where a UI element appears on the screen and writes the values of UI components for the
 * dump. UiScreenPoint goes from the element's rectangle to world space and then through the
 * canvas's camera, if it has one.
 */
#include "engine/inspect/ui_dumpers.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace gz::detail {

std::optional<Vec3> UiScreenPoint(const GameObject& object) {
  const RectTransform* rt = RectTransform::Of(object);
  if (!rt) return std::nullopt;
  const Canvas* canvas = rt->rootCanvas();
  if (!canvas) return std::nullopt;
  // Must come before rect() and TransformPoint, so that both read an up-to-date layout.
  rt->RefreshLayout();
  // The centre, not the pivot: a tap by path lands in the middle of a button whose pivot sits
  // on a corner.
  const Rect r = rt->rect();
  // The rectangle is in the element's local space: with x = -20 and width = 100 the centre is at
  // 30.
  const Vec3 world =
      rt->transform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
  if (const Camera* cam = canvas->camera()) return cam->WorldToScreenPoint(world);
  // Without a camera, world units are taken as pixels.
  return Vec3{world.x, world.y, 0.0f};
}

// Tests base types first and derived ones inside, so a Text gets the Graphic keys as well as its
// own.
bool DumpUiComponent(const Component& c, JsonWriter& j) {
  if (auto* rt = dynamic_cast<const RectTransform*>(&c)) {
    j.Key("anchoredPosition").Vec(rt->anchoredPosition());
    j.Key("sizeDelta").Vec(rt->sizeDelta());
    j.Key("anchorMin").Vec(rt->anchorMin());
    j.Key("anchorMax").Vec(rt->anchorMax());
    j.Key("pivot").Vec(rt->pivot());
    return true;
  }
  if (auto* g = dynamic_cast<const Graphic*>(&c)) {
    j.Key("color").Rgba(g->color);
    j.Key("raycastTarget").Bool(g->raycastTarget);
    if (auto* t = dynamic_cast<const Text*>(g))
      j.Key("text").String(t->text).Key("fontSize").Int(t->fontSize);
    return true;
  }
  if (auto* s = dynamic_cast<const Selectable*>(&c)) {
    j.Key("interactable").Bool(s->interactable());
    if (auto* t = dynamic_cast<const Toggle*>(s)) j.Key("isOn").Bool(t->isOn());
    if (auto* sl = dynamic_cast<const Slider*>(s)) j.Key("value").Number(sl->value());
    if (auto* f = dynamic_cast<const InputField*>(s)) j.Key("text").String(f->text());
    return true;
  }
  return false;
}

}  // namespace gz::detail
