/*
 * Describes UI values to the animation module as small arrays of floats. Each definition carries a
 * bind function that looks up the component on a given object and returns a setter, a getter and a
 * life, or nullopt when the component is absent. RegisterUiPropertyBindings builds the definitions
 * and hands them over once per process.
 */
#include "engine/ui/ui_bindings.h"

#include "engine/anim/property_binding.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace gz {

namespace {

// Takes the accessors as member function pointers, so one builder serves each two-float property
// of RectTransform. The bind lambda copies both pointers because it runs after this function has
// returned.
PropertyBindingDef RectVec2(const char* name, Vec2 (RectTransform::*get)() const,
                            void (RectTransform::*set)(Vec2)) {
  return {.type = RectTransform::kTypeName,
          .property = name,
          .channels = {"x", "y"},
          .bind = [get, set](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
            RectTransform* rt = RectTransform::Of(g);
            if (!rt) return std::nullopt;
            // The closures hold the bare component pointer, so they may run only while that
            // component exists; life is taken from the same component.
            return PropertyAccess{.set =
                                      [rt, set](const float* v) {
                                        (rt->*set)({v[0], v[1]});
                                      },
                                  .get =
                                      [rt, get](float* v) {
                                        const Vec2 p = (rt->*get)();
                                        v[0] = p.x, v[1] = p.y;
                                      },
                                  .life = rt->Life()};
          }};
}

// G must offer kTypeName and a color member. Each graphic type needs its own definition because
// both the type name and the component lookup depend on G.
template <class G>
PropertyBindingDef GraphicColor() {
  return {.type = G::kTypeName,
          .property = "color",
          .channels = {"r", "g", "b", "a"},
          .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
            G* graphic = g.GetComponent<G>();
            if (!graphic) return std::nullopt;
            return PropertyAccess{.set =
                                      [graphic](const float* v) {
                                        // Writes all four channels at once, so v must hold four
                                        // floats in the order of the channels above.
                                        graphic->color = {v[0], v[1], v[2], v[3]};
                                      },
                                  .get =
                                      [graphic](float* v) {
                                        const Color c = graphic->color;
                                        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                                      },
                                  .life = graphic->Life()};
          }};
}

}  // namespace

void RegisterUiPropertyBindings() {
  // The initializer of a local static runs once, even with several threads, so making another
  // UiSystem registers nothing twice.
  static const bool registered = [] {
    RegisterPropertyBinding(RectVec2("anchoredPosition", &RectTransform::anchoredPosition,
                                     &RectTransform::SetAnchoredPosition));
    RegisterPropertyBinding(
        RectVec2("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta));
    // RectVec2 does not fit here: the scale has three floats and is reached through Transform.
    // Objects without a RectTransform are still refused.
    RegisterPropertyBinding(
        {.type = RectTransform::kTypeName,
         .property = "localScale",
         .channels = {"x", "y", "z"},
         .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
           if (!RectTransform::Of(g)) return std::nullopt;
           Transform* t = &g.transform();
           // The pointer captured here is the object's transform, so the life is the object's and
           // not a component's.
           return PropertyAccess{.set =
                                     [t](const float* v) {
                                       t->SetLocalScale({v[0], v[1], v[2]});
                                     },
                                 .get =
                                     [t](float* v) {
                                       const Vec3 s = t->localScale();
                                       v[0] = s.x, v[1] = s.y, v[2] = s.z;
                                     },
                                 .life = g.Life()};
         }});
    RegisterPropertyBinding(GraphicColor<UiImage>());
    RegisterPropertyBinding(GraphicColor<RawImage>());
    RegisterPropertyBinding(GraphicColor<Text>());
    // No channels are named, since alpha is a single float in v[0].
    RegisterPropertyBinding(
        {.type = CanvasGroup::kTypeName,
         .property = "alpha",
         .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
           auto* group = g.GetComponent<CanvasGroup>();
           if (!group) return std::nullopt;
           return PropertyAccess{.set = [group](const float* v) { group->alpha = v[0]; },
                                 .get = [group](float* v) { v[0] = group->alpha; },
                                 .life = group->Life()};
         }});
    return true;
  }();
  (void)registered;
}

}  // namespace gz
