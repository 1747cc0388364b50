#pragma once
// InputField: a one-line text the child types into. A tap on the field (or a pointer click sent
// from code) while it is enabled and interactable gives it the focus: it becomes the event
// system's selected object and asks for the on-screen keyboard. While it has the focus, each
// frame's typed text goes in at the caret (replacing the selection), Backspace and Delete remove,
// the arrows, Home and End move the caret, and Return ends the edit. Losing the selection, being
// disabled or deactivated also ends it, which closes the keyboard and runs onEndEdit.
//
// Selection: on focus the whole text is selected (onFocusSelectAll), so typing replaces it.
// Positions count code points, not bytes. A characterLimit above 0 caps the length; typing past
// it is dropped, and SetText cuts longer texts.
//
// The field shows its text in textComponent, and enables placeholder while the text is empty.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace gz {

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
  GZ_COMPONENT(InputField)
  InputField() = default;
  // A copy starts without the focus.
  InputField(const InputField& other);

  // ---- Settings ----------------------------------------------------------------------------
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // 0: no limit
  bool onFocusSelectAll = true;
  UiEvent<const std::string&> onValueChanged{"InputField.onValueChanged"};
  UiEvent<const std::string&> onEndEdit{"InputField.onEndEdit"};

  // ---- Text --------------------------------------------------------------------------------
  const std::string& text() const { return text_; }
  // Cut to characterLimit; listeners run when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  // ---- Focus and selection -----------------------------------------------------------------
  bool isFocused() const { return focused_; }
  // Takes the focus now (selects the field and opens the keyboard), if enabled and interactable.
  void ActivateInputField();
  void DeactivateInputField();
  // The caret (where typing goes) and the other end of the selection, in code points.
  int caretPosition() const { return caret_; }
  int selectionAnchorPosition() const { return anchor_; }
  void SetSelection(int anchor, int caret);
  // The selected part of the text.
  std::string SelectedText() const;

  // ---- Handlers ----------------------------------------------------------------------------
  void OnPointerClick(PointerEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  int Length() const;
  void ReplaceSelection(std::u32string_view with);
  void Apply(std::u32string text, bool notify);
  void UpdateLabel() const;

  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  bool focused_ = false;
};

}  // namespace gz
