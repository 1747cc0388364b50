#pragma once
// Declared fields: a component lists its public fields once, by name, and tools read them — the
// scene dump writes every declared field under its own name, so a dump of the game shows
// `ActualWorkshop`, `canModify` and the rest without a dumper written by hand.
//
//   class Navigator : public gz::Behaviour {
//     GZ_COMPONENT(Navigator)
//    public:
//     int ActualWorkshop = 0;
//     bool canModify = false;
//     gz::Ref<gz::GameObject> Arrow;
//     GZ_FIELDS(ActualWorkshop, canModify, Arrow)
//   };
//
// The plain kinds: bool, numbers and enums, strings, Vec2/Vec3/Vec4, Quat, Color, references
// (Ref<T> to an object, a transform or a component: written as the object's path, or null), and
// std::vector or std::array of any of these. Anything else is a compile error, so a field that
// cannot be shown is never listed by mistake.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {

// What a reader of declared fields receives. A list's elements come with an empty name.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Bool(std::string_view name, bool value) = 0;
  virtual void Integer(std::string_view name, long long value) = 0;  // whole numbers and enums
  virtual void Number(std::string_view name, double value) = 0;
  virtual void Text(std::string_view name, std::string_view value) = 0;
  virtual void Floats(std::string_view name, const float* values, int count) = 0;
  // A reference: the object it points at, or null when it is unset or gone.
  virtual void Reference(std::string_view name, const GameObject* target) = 0;
  virtual void BeginList(std::string_view name) = 0;
  virtual void EndList() = 0;
};

namespace detail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, size_t N>
struct IsList<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class>
inline constexpr bool kNotAPlainKind = false;
}  // namespace detail

template <class T>
void VisitField(FieldVisitor& v, std::string_view name, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    v.Bool(name, value);
  } else if constexpr (std::is_integral_v<T>) {
    v.Integer(name, static_cast<long long>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    v.Number(name, static_cast<double>(value));
  } else if constexpr (std::is_enum_v<T>) {
    v.Integer(name, static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    v.Text(name, std::string_view(value));
  } else if constexpr (std::is_same_v<T, Vec2>) {
    const float f[] = {value.x, value.y};
    v.Floats(name, f, 2);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    const float f[] = {value.x, value.y, value.z};
    v.Floats(name, f, 3);
  } else if constexpr (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>) {
    const float f[] = {value.x, value.y, value.z, value.w};
    v.Floats(name, f, 4);
  } else if constexpr (std::is_same_v<T, Color>) {
    const float f[] = {value.r, value.g, value.b, value.a};
    v.Floats(name, f, 4);
  } else if constexpr (detail::IsRef<T>::value) {
    // Through the life record, so a header can list a reference to a type it only declares.
    const detail::Life* life = value.LifeRecord();
    v.Reference(name, life && life->alive && life->self ? life->self->OwnerObject() : nullptr);
  } else if constexpr (detail::IsList<T>::value) {
    v.BeginList(name);
    for (const auto& element : value) VisitField(v, {}, element);
    v.EndList();
  } else {
    static_assert(detail::kNotAPlainKind<T>, "GZ_FIELDS lists only fields of plain kinds");
  }
}

}  // namespace gz

// ---- GZ_FIELDS(a, b, c): one VisitField per name, in order --------------------------------
#define GZ_DETAIL_PARENS ()
#define GZ_DETAIL_EXPAND(...) GZ_DETAIL_EXPAND4(GZ_DETAIL_EXPAND4(GZ_DETAIL_EXPAND4(GZ_DETAIL_EXPAND4(__VA_ARGS__))))
#define GZ_DETAIL_EXPAND4(...) GZ_DETAIL_EXPAND3(GZ_DETAIL_EXPAND3(GZ_DETAIL_EXPAND3(GZ_DETAIL_EXPAND3(__VA_ARGS__))))
#define GZ_DETAIL_EXPAND3(...) GZ_DETAIL_EXPAND2(GZ_DETAIL_EXPAND2(GZ_DETAIL_EXPAND2(GZ_DETAIL_EXPAND2(__VA_ARGS__))))
#define GZ_DETAIL_EXPAND2(...) GZ_DETAIL_EXPAND1(GZ_DETAIL_EXPAND1(GZ_DETAIL_EXPAND1(GZ_DETAIL_EXPAND1(__VA_ARGS__))))
#define GZ_DETAIL_EXPAND1(...) __VA_ARGS__
#define GZ_DETAIL_FOR_EACH(macro, ...) __VA_OPT__(GZ_DETAIL_EXPAND(GZ_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define GZ_DETAIL_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(GZ_DETAIL_FOR_EACH_AGAIN GZ_DETAIL_PARENS(macro, __VA_ARGS__))
#define GZ_DETAIL_FOR_EACH_AGAIN() GZ_DETAIL_FOR_EACH_STEP
#define GZ_DETAIL_VISIT_FIELD(field) ::gz::VisitField(visitor, #field, field);

#define GZ_FIELDS(...)                                                   \
 public:                                                                 \
  void VisitFields(::gz::FieldVisitor& visitor) const override {        \
    GZ_DETAIL_FOR_EACH(GZ_DETAIL_VISIT_FIELD, __VA_ARGS__)               \
  }
