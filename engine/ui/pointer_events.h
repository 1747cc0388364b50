#pragma once
// Pointer events: what the event system (ui/event_system.h) sends to the object under a finger,
// and the handler interfaces a component implements to receive them.
//
//   class Sticker : public Component, public IPointerDownHandler {
//     GZ_COMPONENT(Sticker)
//     void OnPointerDown(PointerEventData& e) override { ... }
//   };
//
// Content that only binds callbacks uses an EventTrigger (ui/event_trigger.h) instead.
// Handlers run only on enabled components of active objects. An exception thrown by a handler is
// logged as "<Class>.<OnEvent>: <message>" and routing carries on.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {

class Camera;
class EventSystem;

// ---- Hits -----------------------------------------------------------------------------------
struct RaycastResult {
  enum class Source { None, Ui, Collider };
  Ref<GameObject> gameObject;
  Source source = Source::None;
  Vec2 screenPosition;
  Vec3 worldPosition;
  Vec3 worldNormal;       // colliders only
  float distance = 0.0f;  // along the camera ray (colliders only)
  int sortingOrder = 0;   // the canvas's (UI only)
  int depth = 0;          // place in the canvas's drawing order (UI only; higher is on top)
  const Camera* camera = nullptr;

  bool isValid() const { return gameObject.Get() != nullptr; }
};

// ---- Event data -----------------------------------------------------------------------------
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  // A handler may mark the event as dealt with; routing itself does not look at it.
  bool used = false;
  void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
 public:
  int pointerId = 0;  // the finger
  Vec2 position;      // pixels, origin bottom-left
  Vec2 delta;         // movement since the last frame
  Vec2 pressPosition;
  RaycastResult pointerCurrentRaycast;  // what is under the finger now
  RaycastResult pointerPressRaycast;    // what was under it at the press

  Ref<GameObject> pointerEnter;          // the object the finger is over
  Ref<GameObject> pointerPress;          // the object that took the press (and may get the click)
  Ref<GameObject> rawPointerPress;       // what was under the finger at the press
  Ref<GameObject> pointerDrag;           // the object that gets the drag events
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and the parents that got "enter"

  bool eligibleForClick = false;
  bool dragging = false;
  bool IsPointerMoving() const { return delta.SqrLength() > 0.0f; }
};

// ---- What can be sent -----------------------------------------------------------------------
enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag,
  Select,
  Deselect,
  UpdateSelected,
};
const char* EventTriggerTypeName(EventTriggerType type);

// ---- Handler interfaces ---------------------------------------------------------------------
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
// Sent every frame to the selected object (an input field reads typing here).
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};

// ---- Sending by hand
// --------------------------------------------------------------------------------- Sends the event
// to every enabled handler on the object (not its parents); true when one took it. A pointer event
// type needs PointerEventData.
bool ExecuteEvent(GameObject& target, EventTriggerType type, BaseEventData& data);
// The object itself, or the nearest parent, with an enabled handler for the event; nullptr if none.
GameObject* GetEventHandler(GameObject* start, EventTriggerType type);
// Sends the event to GetEventHandler(start) and returns that object (nullptr: nobody took it).
GameObject* ExecuteHierarchy(GameObject* start, EventTriggerType type, BaseEventData& data);

}  // namespace gz
