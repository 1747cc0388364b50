/*
 * Callbacks are kept with their event type in one list; each handler in the header passes its
 * event to Fire, which runs the entries of that type.
 */
#include "engine/ui/event_trigger.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace gz {

void EventTrigger::AddListener(EventTriggerType type, Callback callback) {
  entries_.push_back({type, std::move(callback)});
}

void EventTrigger::AddListener(EventTriggerType type, std::function<void()> callback) {
  // The wrapper itself is never empty, so Fire's check for an empty callback can't catch an empty
  // cb; it is tested here instead.
  AddListener(type, [cb = std::move(callback)](EventTrigger&, BaseEventData&) {
    if (cb) cb();
  });
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
  std::erase_if(entries_, [type](const Entry& e) { return e.type == type; });
}

int EventTrigger::listenerCount(EventTriggerType type) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [type](const Entry& e) { return e.type == type; }));
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& data) {
  // Bindings added or removed by a callback therefore count from the next event.
  const std::vector<Entry> snapshot = entries_;  // a callback may bind more
  for (const Entry& e : snapshot) {
    if (e.type != type || !e.callback) continue;
    World::Invoke(*this, EventTriggerTypeName(type), [&] { e.callback(*this, data); });
  }
}

// Asking for the event system creates it if the world has none, so a trigger on a plain 3D object
// gets events without any canvas.
void EventTrigger::OnAttach() { EventSystem::Of(world()); }

}  // namespace gz
