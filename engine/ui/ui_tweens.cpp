/*
 * Turns UI values into tweens by giving the world's tweens a getter, a setter, a target and the
 * caller's options. The game object passed first is the one the tween is bound to. Values stay in
 * the component: the tween reads and writes them there through the two closures, so several tweens
 * on one element share its current state.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace gz {

// The getters and setters hold a Ref, so a component destroyed before its object leaves the
// tween writing nowhere instead of into freed memory.

TweenHandle TweenAnchoredPosition(RectTransform& rect, Vec2 to, TweenDef def) {
  Ref<RectTransform> r(rect);
  return rect.world().tweens().Value(
      &rect.gameObject(), std::function<Vec2()>([r] { return r ? r->anchoredPosition() : Vec2{}; }),
      std::function<void(Vec2)>([r](Vec2 v) {
        if (r) r->SetAnchoredPosition(v);
      }),
      to, std::move(def));
}

TweenHandle TweenAnchoredPositionAxis(RectTransform& rect, Axis axis, float to, TweenDef def) {
  Ref<RectTransform> r(rect);
  // An axis other than Y selects x.
  const int i = axis == Axis::Y ? 1 : 0;
  return rect.world().tweens().Value(&rect.gameObject(), std::function<float()>([r, i] {
    return r ? r->anchoredPosition()[i] : 0.0f;
  }),
                                     std::function<void(float)>([r, i](float v) {
                                       if (!r) return;
                                       // Reads the position afresh on each write and replaces one
                                       // component, so tweens on X and Y can run together. At (10,
                                       // 40), an X tween writing 25 stores (25, 40).
                                       Vec2 p = r->anchoredPosition();
                                       p[i] = v;
                                       r->SetAnchoredPosition(p);
                                     }),
                                     to, std::move(def));
}

TweenHandle TweenSizeDelta(RectTransform& rect, Vec2 to, TweenDef def) {
  Ref<RectTransform> r(rect);
  return rect.world().tweens().Value(
      &rect.gameObject(), std::function<Vec2()>([r] { return r ? r->sizeDelta() : Vec2{}; }),
      std::function<void(Vec2)>([r](Vec2 v) {
        if (r) r->SetSizeDelta(v);
      }),
      to, std::move(def));
}

// Writes all four channels, alpha included, so while it runs beside TweenAlpha on the same
// graphic, the last one to write decides the alpha.
TweenHandle TweenColor(Graphic& graphic, Color to, TweenDef def) {
  Ref<Graphic> g(graphic);
  return graphic.world().tweens().Value(
      &graphic.gameObject(), std::function<Color()>([g] { return g ? g->color : Color{}; }),
      std::function<void(Color)>([g](Color c) {
        if (g) g->color = c;
      }),
      to, std::move(def));
}

TweenHandle TweenAlpha(Graphic& graphic, float to, TweenDef def) {
  Ref<Graphic> g(graphic);
  return graphic.world().tweens().Value(
      &graphic.gameObject(), std::function<float()>([g] { return g ? g->color.a : 0.0f; }),
      std::function<void(float)>([g](float a) {
        // Leaves red, green and blue alone, so other code may change them during the fade.
        if (g) g->color.a = a;
      }),
      to, std::move(def));
}

// Fades the group's whole branch, because UiSystem multiplies the group's alpha into the graphics
// below it: at 0.5, a nested group of 0.5 draws at 0.25 unless it ignores its parents. A disabled
// group is skipped there, so the tween would then change the number without a visible effect.
TweenHandle TweenAlpha(CanvasGroup& group, float to, TweenDef def) {
  Ref<CanvasGroup> g(group);
  return group.world().tweens().Value(&group.gameObject(),
                                      std::function<float()>([g] { return g ? g->alpha : 0.0f; }),
                                      std::function<void(float)>([g](float a) {
                                        if (g) g->alpha = a;
                                      }),
                                      to, std::move(def));
}

}  // namespace gz
