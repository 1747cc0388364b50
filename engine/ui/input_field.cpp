/*
 * Edits one line of text by decoding text_ from UTF-8 into code points, changing that copy and
 * handing it to Apply, which replaces text_, refreshes the label and tells the listeners. caret_
 * and anchor_ are indexes into the decoded text; the range between them, in either order, is the
 * selection. Keys and typed text are read in OnUpdateSelected and count only while focused_ is
 * set, from ActivateInputField until DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/text/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/on_screen_keyboard.h"

namespace gz {

InputField::InputField(const InputField& other)
    : Selectable(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      characterLimit(other.characterLimit),
      onFocusSelectAll(other.onFocusSelectAll),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      text_(other.text_),
      caret_(other.caret_),
      anchor_(other.anchor_) {}

int InputField::Length() const { return static_cast<int>(DecodeUtf8(text_).size()); }

void InputField::Apply(std::u32string text, bool notify) {
  if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit)
    text.resize(static_cast<size_t>(characterLimit));
  std::string encoded = EncodeUtf8(text);
  const int length = static_cast<int>(text.size());
  // Clamped before the equality test, because a caller may have moved the positions while the text
  // stays the same. With the caret at 5, SetText("hi") leaves it at 2.
  caret_ = std::clamp(caret_, 0, length);
  anchor_ = std::clamp(anchor_, 0, length);
  // Typing "a" over a selected "a" ends here: the caret has moved, but no listener runs.
  if (encoded == text_) return;
  text_ = std::move(encoded);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Apply(DecodeUtf8(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(DecodeUtf8(text), false); }

void InputField::SetSelection(int anchor, int caret) {
  const int length = Length();
  anchor_ = std::clamp(anchor, 0, length);
  caret_ = std::clamp(caret, 0, length);
}

std::string InputField::SelectedText() const {
  const std::u32string t = DecodeUtf8(text_);
  const auto lo = static_cast<size_t>(std::min(anchor_, caret_));
  const auto hi = static_cast<size_t>(std::max(anchor_, caret_));
  return EncodeUtf8(std::u32string_view(t).substr(lo, hi - lo));
}

void InputField::ReplaceSelection(std::u32string_view with) {
  std::u32string t = DecodeUtf8(text_);
  const auto lo = static_cast<size_t>(std::min(anchor_, caret_));
  const auto hi = static_cast<size_t>(std::max(anchor_, caret_));
  std::u32string_view insert = with;
  // With a limit of 5 and two code points of "hello" selected, room is 5 - (5 - 2) = 2. The min
  // keeps the unsigned subtraction from wrapping when characterLimit was lowered below the length
  // of the text already held.
  if (characterLimit > 0) {
    // What fits once the selection is gone; the rest of the typing is dropped.
    const size_t room = static_cast<size_t>(characterLimit) -
                        std::min(static_cast<size_t>(characterLimit), t.size() - (hi - lo));
    insert = insert.substr(0, room);
  }
  t.replace(lo, hi - lo, insert);
  caret_ = anchor_ = static_cast<int>(lo + insert.size());
  Apply(std::move(t), true);
}

void InputField::UpdateLabel() const {
  if (Text* label = textComponent.Get()) label->text = text_;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// ---- Focus ------------------------------------------------------------------------------------

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (EventSystem* es = world().FindSystem<EventSystem>();
      es && es->currentSelectedGameObject() != &gameObject())
    es->SetSelectedGameObject(&gameObject());
  // A click on a field that already has the focus keeps its caret and selection instead of
  // selecting everything again.
  if (focused_) return;
  focused_ = true;
  const int length = Length();
  if (onFocusSelectAll) {
    anchor_ = 0;
    caret_ = length;
  } else {
    anchor_ = caret_ = length;
  }
  OpenOnScreenKeyboard(text_);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a listener of onEndEdit that deactivates the field again
  // returns at once and the edit ends only once.
  focused_ = false;
  anchor_ = caret_;
  CloseOnScreenKeyboard();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

// ---- Typing -----------------------------------------------------------------------------------

void InputField::OnUpdateSelected(BaseEventData&) {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  Input& in = world().input();
  if (in.KeyDown(Key::Backspace)) {
    // Without a selection, the code point before the caret becomes one, and replacing it with
    // nothing removes it. At position 0 the range stays empty and the text unchanged.
    if (anchor_ == caret_ && caret_ > 0) anchor_ = caret_ - 1;
    ReplaceSelection({});
  }
  // The length after a Backspace of the same frame.
  if (in.KeyDown(Key::Delete)) {
    // Here the caret steps forward instead: in "abc" at 1 the range is 1 to 2, "b" goes, and
    // ReplaceSelection puts the caret back at 1.
    if (anchor_ == caret_ && caret_ < Length()) caret_ = caret_ + 1;
    ReplaceSelection({});
  }
  // An arrow first collapses a selection to its side, then moves one code point.
  if (in.KeyDown(Key::LeftArrow))
    anchor_ = caret_ = anchor_ != caret_ ? std::min(anchor_, caret_) : std::max(0, caret_ - 1);
  if (in.KeyDown(Key::RightArrow))
    anchor_ = caret_ =
        anchor_ != caret_ ? std::max(anchor_, caret_) : std::min(Length(), caret_ + 1);
  if (in.KeyDown(Key::Home)) anchor_ = caret_ = 0;
  if (in.KeyDown(Key::End)) anchor_ = caret_ = Length();

  // Typed text comes after the keys, so Home and a letter in the same frame put the letter at the
  // start.
  if (!in.TextTyped().empty()) {
    std::u32string typed;
    for (char32_t cp : DecodeUtf8(in.TextTyped()))
      if (cp >= 0x20 && cp != 0x7F) typed.push_back(cp);  // one line: no control characters
    if (!typed.empty()) ReplaceSelection(typed);
  }
  // Return comes last, so onEndEdit receives the text typed in the same frame.
  if (in.KeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Awake() {
  Selectable::Awake();
  UpdateLabel();
}

void InputField::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(textComponent);
  remap(placeholder);
}

}  // namespace gz
