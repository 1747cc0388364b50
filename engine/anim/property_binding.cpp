/*
 * Keeps one table of property bindings for the process and picks the best entry for a curve's type
 * and property. The table is built on first access, with the built-in bindings added before any
 * caller's. Registration either appends, replaces in place or is refused, and then moves a
 * generation counter that tells controllers to look again.
 */
#include "engine/anim/property_binding.h"

#include <memory>

#include "engine/anim/detail/builtin_bindings.h"
#include "engine/core/log.h"

namespace gz {

namespace {

struct Registry {
  // Pointers to the definitions are handed out, so they never move.
  std::vector<std::unique_ptr<PropertyBindingDef>> defs;

  Registry() {
    for (auto& d : detail::TransformBindings()) Add(std::move(d));
    for (auto& d : detail::MediaBindings()) Add(std::move(d));
  }
  void Add(PropertyBindingDef def) {
    // A replacement is assigned into the existing object, so pointers handed out earlier see the
    // new definition.
    for (auto& d : defs)
      if (d->type == def.type && d->property == def.property) {
        // Resolved controllers have laid out their channels by the old definition.
        if (d->channels.size() != def.channels.size() || d->blend != def.blend) {
          Log::Warning("RegisterPropertyBinding: " + def.type + "." + def.property +
                       " is already registered with other channels; the new one is ignored");
          return;
        }
        *d = std::move(def);
        return;
      }
    defs.push_back(std::make_unique<PropertyBindingDef>(std::move(def)));
  }
};

uint64_t g_generation = 1;

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool IsFamily(const PropertyBindingDef& d) { return !d.property.empty() && d.property.back() == '.'; }

// Does `name` (a property without its channel suffix) belong to the definition? Returns a
// rank: 0 no, higher is a better match.
size_t Rank(const PropertyBindingDef& d, std::string_view name) {
  // A family needs at least one character after its prefix: "blendShape." alone ranks 0, while
  // "blendShape.smile" ranks 11, the prefix length.
  if (IsFamily(d))
    return name.size() > d.property.size() && name.substr(0, d.property.size()) == d.property
               ? d.property.size()
               : 0;
  return name == d.property ? std::string::npos : 0;  // exact beats every prefix
}

}  // namespace

void RegisterPropertyBinding(PropertyBindingDef def) {
  TheRegistry().Add(std::move(def));
  // Counts the call even when Add refused the definition.
  ++g_generation;
}

uint64_t detail::PropertyBindingGeneration() { return g_generation; }

std::optional<PropertyMatch> MatchPropertyBinding(std::string_view type, std::string_view property) {
  std::optional<PropertyMatch> best;
  size_t best_rank = 0;
  for (const auto& d : TheRegistry().defs) {
    if (d->type != type) continue;
    std::string_view name = property;
    int channel = 0;
    if (!d->channels.empty()) {
      // Splits at the last dot, since names may hold dots themselves: "material.tint.g" gives the
      // name "material.tint" and channel 1.
      const size_t dot = property.rfind('.');
      if (dot == std::string_view::npos) continue;
      const std::string_view suffix = property.substr(dot + 1);
      channel = -1;
      for (size_t c = 0; c < d->channels.size(); ++c)
        if (d->channels[c] == suffix) channel = static_cast<int>(c);
      if (channel < 0) continue;
      name = property.substr(0, dot);
    }
    const size_t rank = Rank(*d, name);
    // Starting from 0 with a strict comparison drops non-matches and keeps the earlier entry on a
    // tie.
    if (rank > best_rank) {
      best_rank = rank;
      best = PropertyMatch{d.get(), std::string(name), channel};
    }
  }
  return best;
}

}  // namespace gz
