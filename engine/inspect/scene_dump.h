#pragma once
// The scene dump of the game binary (--dump-scene): JSON of the final state of a world —
// every object (path, active flags, layer, tag, local and world transform, screen point seen by
// the main camera — for a UI element, by its canvas — components), the cameras, and whatever each
// module adds for its components (animator states, anchored positions, UI texts, colours and
// control values, material colours, emitters, the preference store).

#include <functional>
#include <optional>
#include <string>

#include "engine/inspect/json_writer.h"
#include "engine/math/vec.h"

namespace gz {

class Component;
class World;

// A module's contribution for one component: writes keys into the component's JSON object and
// returns true when it knew the component.
using ComponentDumper = std::function<bool(const Component&, JsonWriter&)>;
// A section at the top level of the dump ("preferences", "audio"...).
using SectionDumper = std::function<void(World&, JsonWriter&)>;

void AddComponentDumper(ComponentDumper dumper);
void AddSectionDumper(std::string name, SectionDumper dumper);

std::string SceneDumpJson(World& world);
// Written by the game's one file rule (Files::WriteAtomic); with `reason`, a failure is not
// logged and `reason` says why.
bool WriteSceneDump(World& world, const std::string& path, std::string* reason = nullptr);

// The screen point of the active object at `path`, as the main camera sees it; for a UI element,
// the centre of its rectangle where its canvas draws it. Nothing when there is no such object, or
// no camera that shows it. Input scripts' taps use it.
std::optional<Vec2> ScreenPointOf(World& world, const std::string& path);

}  // namespace gz
