#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider, InputField). It follows the finger
// over it (hover and press), can be selected in the event system, and tints its target graphic
// to show its state. `interactable` off — on the control itself or through a canvas group above
// it — makes it ignore pointer input; code can still change its value.
//
// State tint, frame by frame for one finger:
//
//   frame | event                      | state       | tint
//   ------+----------------------------+-------------+------------------
//     1   | finger lands on the control| Pressed     | pressedColor
//     2   | finger slides off          | Normal      | normalColor (still down: no click)
//     3   | finger slides back on      | Pressed     | pressedColor
//     4   | finger lifts               | Selected    | selectedColor (click sent)
//   any   | not interactable           | Disabled    | disabledColor

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace gz {

class RefRemap;

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Selectable() = default;
  // A copy starts untouched (no finger over it, not selected).
  Selectable(const Selectable& other);
  ~Selectable() override = default;

  // ---- Settings ----------------------------------------------------------------------------
  // The graphic that shows the state; the one on the same object when left empty.
  Ref<Graphic> targetGraphic;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;

  // ---- Interactable ------------------------------------------------------------------------
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own flag and every canvas group above it allow interaction.
  bool IsInteractable() const;

  // ---- State -------------------------------------------------------------------------------
  bool IsPointerInside() const { return pointer_inside_ > 0; }
  bool IsPointerDown() const { return pointer_down_; }
  bool IsSelected() const { return selected_; }
  SelectionState currentState() const;
  // Makes this the event system's selected object.
  void Select();

  // ---- Pointer handlers --------------------------------------------------------------------
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  // ---- Engine side ---------------------------------------------------------------------------
  // Puts the state's tint on the target graphic (the UI system calls it every frame, with what
  // the canvas groups above allow).
  void RefreshTint(bool groups_allow);
  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;
  void OnDisable() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  bool interactable_ = true;
  int pointer_inside_ = 0;  // fingers over it
  bool pointer_down_ = false;
  bool selected_ = false;
};

}  // namespace gz
