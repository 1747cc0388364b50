#pragma once
// EventTrigger: pointer and selection events bound to callbacks, for content that wires a sticker,
// a control or a 3D object to game code without a component of its own.
//
//   auto& trigger = sticker.AddComponent<EventTrigger>();
//   trigger.AddListener(EventTriggerType::PointerEnter,
//                       [editor] { editor->SetStickerHover(true); });
//   trigger.AddListener(EventTriggerType::PointerDown,
//                       [editor](EventTrigger& self, BaseEventData&) {
//                         editor->SetCurrentSticker(self.GetComponent<UiImage>());
//                       });
//
// A callback that takes the trigger gets the one that fired, so copies made by Instantiate call
// back with themselves while references captured from outside the copied tree stay as they were.
// The trigger takes every kind of event it could receive (a press stops here even when only an
// enter callback is bound), as a handler of every kind.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace gz {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IUpdateSelectedHandler {
  GZ_COMPONENT(EventTrigger)
  using Callback = std::function<void(EventTrigger& self, BaseEventData& data)>;

  EventTrigger() = default;
  EventTrigger(const EventTrigger&) = default;

  // ---- Bindings ----------------------------------------------------------------------------
  void AddListener(EventTriggerType type, Callback callback);
  void AddListener(EventTriggerType type, std::function<void()> callback);
  void RemoveAllListeners(EventTriggerType type);
  int listenerCount(EventTriggerType type) const;

  // ---- Handlers ----------------------------------------------------------------------------
  void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }
  void OnUpdateSelected(BaseEventData& e) override { Fire(EventTriggerType::UpdateSelected, e); }

  void OnAttach() override;

 private:
  struct Entry {
    EventTriggerType type;
    Callback callback;
  };
  // Runs every callback of the type in binding order; one that throws is logged and skipped.
  void Fire(EventTriggerType type, BaseEventData& data);
  std::vector<Entry> entries_;
};

}  // namespace gz
