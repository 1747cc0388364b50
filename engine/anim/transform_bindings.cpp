// Bindings for what every object has: its transform and its active flag.

#include "engine/anim/detail/builtin_bindings.h"
#include "engine/core/game_object.h"

namespace gz::detail {

namespace {

// Member function pointers let one pair of lambdas serve position, scale and Euler angles. The
// lambdas hold a raw pointer to the transform, so a caller has to consult the returned life before
// using them.
PropertyAccess Vec3Access(Transform& t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
  Transform* tp = &t;
  return {.set = [tp, set](const float* v) { (tp->*set)({v[0], v[1], v[2]}); },
          .get = [tp, get](float* v) {
            const Vec3 p = (tp->*get)();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
          },
          .life = t.Life()};
}

// The binder ignores the property name it is given: the definition has an exact name rather than a
// family prefix, so there is nothing left to tell apart. It returns an access for each object,
// never nullopt.
PropertyBindingDef Vec3Binding(const char* name, Vec3 (Transform::*get)() const,
                               void (Transform::*set)(Vec3)) {
  return {.type = "Transform",
          .property = name,
          .channels = {"x", "y", "z"},
          .bind = [get, set](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
            return Vec3Access(g.transform(), get, set);
          }};
}

}  // namespace

std::vector<PropertyBindingDef> TransformBindings() {
  std::vector<PropertyBindingDef> out;
  out.push_back(Vec3Binding("localPosition", &Transform::localPosition, &Transform::SetLocalPosition));
  out.push_back(Vec3Binding("localScale", &Transform::localScale, &Transform::SetLocalScale));
  // Euler angles mix channel by channel, so a clip can turn 0 → 270 degrees the long way.
  out.push_back(
      Vec3Binding("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles));
  // Quaternion blending makes the four floats one rotation instead of independent channels. The
  // order x, y, z, w has to agree in the channel list, the setter and the getter, because only the
  // position in the array says which is which.
  out.push_back({.type = "Transform",
                 .property = "localRotation",
                 .channels = {"x", "y", "z", "w"},
                 .blend = PropertyBlend::Quaternion,
                 .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
                   Transform* t = &g.transform();
                   return PropertyAccess{
                       .set = [t](const float* v) { t->SetLocalRotation({v[0], v[1], v[2], v[3]}); },
                       .get = [t](float* v) {
                         const Quat q = t->localRotation();
                         v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
                       },
                       .life = g.Life()};
                 }});
  // Without channel suffixes the property is a single float, v[0].
  out.push_back({.type = "GameObject",
                 .property = "active",
                 .bind = [](GameObject& g, std::string_view) -> std::optional<PropertyAccess> {
                   GameObject* obj = &g;
                   // A blended value has to become a flag again: 0.5 still switches the object
                   // off, 0.51 switches it on. The getter's 1 and 0 fall on either side of that
                   // threshold, so a rest value written back restores the same state.
                   return PropertyAccess{.set = [obj](const float* v) { obj->SetActive(v[0] > 0.5f); },
                                         .get = [obj](float* v) { v[0] = obj->activeSelf() ? 1.0f : 0.0f; },
                                         .life = g.Life()};
                 }});
  return out;
}

}  // namespace gz::detail
