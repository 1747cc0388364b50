#pragma once
// Property bindings: how a clip's (type, property) names turn into reads and writes on real
// objects. The registry is open so that modules the animation module cannot depend on (the UI)
// add their own properties; the animation module itself registers transforms, active flags,
// blend-shape weights and material colours.
//
// A binding has a name, or a family prefix ending in '.' ("blendShape." matches
// "blendShape.smile"), and optionally channel suffixes: a curve's property "localPosition.y"
// is channel "y" of the binding "localPosition" whose channels are {"x", "y", "z"}. An animator
// resolves each property once, when it binds to its objects, by calling the binding's `bind`
// with the object at the curve's path; after that it only calls the returned set and get.
//
//   gz::RegisterPropertyBinding({
//       .type = "RectTransform", .property = "anchoredPosition", .channels = {"x", "y"},
//       .bind = [](gz::GameObject& g, std::string_view) -> std::optional<gz::PropertyAccess> {
//         auto* rect = g.GetComponent<RectTransform>();
//         if (!rect) return std::nullopt;
//         return gz::PropertyAccess{
//             .set = [rect](const float* v) { rect->SetAnchoredPosition({v[0], v[1]}); },
//             .get = [rect](float* v) { auto p = rect->anchoredPosition(); v[0] = p.x; v[1] = p.y; },
//             .life = rect->Life()};
//       }});
//
// Register early (a module's once-only start-up, for instance when its first component or
// system is made); main thread only. A controller that was resolved before a binding it needs
// existed resolves again after the registration, restarting its animators.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace gz {

class GameObject;

// How the animator mixes values of a property across cross-fades, blends and layers.
enum class PropertyBlend : unsigned char {
  Linear,      // each channel on its own (positions, angles, weights, colours, flags)
  Quaternion,  // four channels (x, y, z, w) mixed as a rotation and normalised before writing
};

inline constexpr int kMaxPropertyChannels = 4;

// A property found on one object.
struct PropertyAccess {
  std::function<void(const float* channels)> set;  // writes every channel
  std::function<void(float* channels)> get;        // reads the rest value when binding (may be empty)
  std::shared_ptr<detail::Life> life;              // the target's; writes stop once it is gone
};

using PropertyBinder =
    std::function<std::optional<PropertyAccess>(GameObject& target, std::string_view property)>;

struct PropertyBindingDef {
  std::string type;                   // the component type name curves use: "Transform"
  std::string property;               // "localPosition", or a family prefix ending in '.'
  std::vector<std::string> channels;  // suffixes after a '.'; empty for a single float
  PropertyBlend blend = PropertyBlend::Linear;
  // Finds the property (the name without its channel suffix) on the object; nullopt when the
  // object lacks the component or the property.
  PropertyBinder bind;
};

// What a curve's (type, property) resolves to.
struct PropertyMatch {
  const PropertyBindingDef* binding = nullptr;  // stays valid for the life of the program
  std::string name;                             // the property without its channel suffix
  int channel = 0;
};

// ---- Registry ---------------------------------------------------------------------------
// Adds a binding; one with the same type and property is replaced (if it has the same
// channels and blend: controllers already laid out by the old one rely on them).
void RegisterPropertyBinding(PropertyBindingDef def);
// The binding that serves a curve's names: an exact property name wins over a family prefix,
// a longer prefix over a shorter one. Nullopt when none does (or the channel is unknown).
std::optional<PropertyMatch> MatchPropertyBinding(std::string_view type, std::string_view property);

namespace detail {
// Grows with every registration: controllers that met curves no binding served resolve again.
uint64_t PropertyBindingGeneration();
}  // namespace detail

}  // namespace gz
