/*
 * Turns an EventTriggerType into a call of the matching handler interface on an object's
 * components. Dispatch holds the one table from type to interface, and it serves both sending
 * (ExecuteEvent) and searching (GetEventHandler), which differ only in the callable they pass, so
 * both agree on what counts as a handler. ExecuteHierarchy joins them: it first finds the nearest
 * object that can take the event, then sends to that object alone.
 */
#include "engine/ui/pointer_events.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

// ExecuteEvent passes this name to World::Invoke along with the handler. The switch has no
// default, which lets a compiler warn about an enumerator without a case; a value outside the enum
// gets the general name at the end.
const char* EventTriggerTypeName(EventTriggerType type) {
  switch (type) {
    case EventTriggerType::PointerEnter:
      return "OnPointerEnter";
    case EventTriggerType::PointerExit:
      return "OnPointerExit";
    case EventTriggerType::PointerDown:
      return "OnPointerDown";
    case EventTriggerType::PointerUp:
      return "OnPointerUp";
    case EventTriggerType::PointerClick:
      return "OnPointerClick";
    case EventTriggerType::BeginDrag:
      return "OnBeginDrag";
    case EventTriggerType::Drag:
      return "OnDrag";
    case EventTriggerType::EndDrag:
      return "OnEndDrag";
    case EventTriggerType::Select:
      return "OnSelect";
    case EventTriggerType::Deselect:
      return "OnDeselect";
    case EventTriggerType::UpdateSelected:
      return "OnUpdateSelected";
  }
  return "OnEvent";
}

namespace {

// Defined by exclusion: a new event type counts as a pointer type, and so demands
// PointerEventData, unless it is listed here.
bool IsPointerType(EventTriggerType type) {
  return type != EventTriggerType::Select && type != EventTriggerType::Deselect &&
         type != EventTriggerType::UpdateSelected;
}

// The handler of `type` on this component, as a callable, or an empty function.
template <class Fn>
bool Dispatch(Component* c, EventTriggerType type, BaseEventData* data, Fn&& call) {
  // Pointer types come with PointerEventData (ExecuteEvent checked); the others may not, so the
  // cast is made only where it holds.
  auto pointer = [data] { return static_cast<PointerEventData*>(data); };
  // A component without the interface gives false; otherwise the result is what `call` returns.
  // The handler runs only if `call` runs the function it is given, so a search may pass null data:
  // the null pointer is captured but not dereferenced.
  switch (type) {
    case EventTriggerType::PointerEnter:
      if (auto* h = dynamic_cast<IPointerEnterHandler*>(c))
        return call([h, pe = pointer()] { h->OnPointerEnter(*pe); });
      return false;
    case EventTriggerType::PointerExit:
      if (auto* h = dynamic_cast<IPointerExitHandler*>(c))
        return call([h, pe = pointer()] { h->OnPointerExit(*pe); });
      return false;
    case EventTriggerType::PointerDown:
      if (auto* h = dynamic_cast<IPointerDownHandler*>(c))
        return call([h, pe = pointer()] { h->OnPointerDown(*pe); });
      return false;
    case EventTriggerType::PointerUp:
      if (auto* h = dynamic_cast<IPointerUpHandler*>(c))
        return call([h, pe = pointer()] { h->OnPointerUp(*pe); });
      return false;
    case EventTriggerType::PointerClick:
      if (auto* h = dynamic_cast<IPointerClickHandler*>(c))
        return call([h, pe = pointer()] { h->OnPointerClick(*pe); });
      return false;
    case EventTriggerType::BeginDrag:
      if (auto* h = dynamic_cast<IBeginDragHandler*>(c))
        return call([h, pe = pointer()] { h->OnBeginDrag(*pe); });
      return false;
    case EventTriggerType::Drag:
      if (auto* h = dynamic_cast<IDragHandler*>(c))
        return call([h, pe = pointer()] { h->OnDrag(*pe); });
      return false;
    case EventTriggerType::EndDrag:
      if (auto* h = dynamic_cast<IEndDragHandler*>(c))
        return call([h, pe = pointer()] { h->OnEndDrag(*pe); });
      return false;
    case EventTriggerType::Select:
      if (auto* h = dynamic_cast<ISelectHandler*>(c))
        return call([h, data] { h->OnSelect(*data); });
      return false;
    case EventTriggerType::Deselect:
      if (auto* h = dynamic_cast<IDeselectHandler*>(c))
        return call([h, data] { h->OnDeselect(*data); });
      return false;
    case EventTriggerType::UpdateSelected:
      if (auto* h = dynamic_cast<IUpdateSelectedHandler*>(c))
        return call([h, data] { h->OnUpdateSelected(*data); });
      return false;
  }
  return false;
}

bool Receives(const Component& c) { return c.IsAlive() && c.IsActiveAndEnabled(); }

}  // namespace

bool ExecuteEvent(GameObject& target, EventTriggerType type, BaseEventData& data) {
  if (!target.IsAlive() || !target.activeInHierarchy()) return false;
  // Dispatch casts pointer data with static_cast, which checks nothing at run time, so a wrong
  // data class has to be stopped here.
  if (IsPointerType(type) && !dynamic_cast<PointerEventData*>(&data)) {
    Log::Error(std::string("ExecuteEvent: ") + EventTriggerTypeName(type) +
               " needs PointerEventData; nothing was sent to '" + target.name + "'");
    return false;
  }
  // A handler may add components to this object: walk a copy of the list.
  std::vector<Component*> targets;
  targets.reserve(target.components().size());
  for (const auto& c : target.components()) targets.push_back(c.get());
  bool handled = false;
  const char* hook = EventTriggerTypeName(type);
  for (Component* c : targets) {
    // Tested when each component's turn comes, so one that an earlier handler disabled is skipped.
    if (!Receives(*c)) continue;
    // The |= keeps the loop going after a handler was found: two components with the same
    // interface both get the event. Being called is what counts, since this returns true whatever
    // the handler did with the event.
    handled |= Dispatch(c, type, &data, [c, hook](auto fn) {
      World::Invoke(*c, hook, fn);
      return true;
    });
  }
  return handled;
}

GameObject* GetEventHandler(GameObject* start, EventTriggerType type) {
  for (GameObject* g = start; g; g = g->parent()) {
    // A destroyed object ends the search, while one that is merely without an enabled handler is
    // passed over for its parent. A null start gives nullptr.
    if (!g->IsAlive()) return nullptr;
    for (const auto& c : g->components())
      if (Receives(*c) && Dispatch(c.get(), type, nullptr, [](auto) { return true; })) return g;
  }
  return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* start, EventTriggerType type, BaseEventData& data) {
  GameObject* handler = GetEventHandler(start, type);
  if (handler) ExecuteEvent(*handler, type, data);
  return handler;
}

}  // namespace gz
