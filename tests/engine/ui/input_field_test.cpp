#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/on_screen_keyboard.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::UiScene;

constexpr Vec2 kField{540, 960};
constexpr Vec2 kElsewhere{540, 300};

// A text label on the picture: a field with its image and its visible text, and a backdrop that
// takes taps elsewhere.
struct Label {
  explicit Label(UiScene& ui) {
    Canvas& canvas = ui.AddCanvas();
    RectTransform& back = ui.AddRect(canvas.gameObject(), "Picture",
                                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    back.gameObject().AddComponent<UiImage>();
    RectTransform& rt = ui.AddRect(canvas.gameObject(), "Label", {.size = {600, 120}});
    rt.gameObject().AddComponent<UiImage>();
    RectTransform& text_rt = ui.AddRect(rt.gameObject(), "Text", {.size = {580, 100}});
    text = &text_rt.gameObject().AddComponent<Text>();
    text->raycastTarget = false;
    field = &rt.gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    SetOnScreenKeyboardHooks(
        {.open = [this](std::string_view t) { keyboard.push_back("open " + std::string(t)); },
         .close = [this] { keyboard.push_back("close"); }});
  }
  ~Label() { SetOnScreenKeyboardHooks({}); }

  InputField* field;
  Text* text;
  std::vector<std::string> ended;
  std::vector<std::string> keyboard;
};

TEST(InputField, TypingGoesInWhileItHasTheFocus) {
  UiScene ui;
  Label label(ui);
  label.field->characterLimit = 6;
  label.field->SetText("old");
  ui.h.Step();

  // Typing before the field is tapped goes nowhere.
  ui.h.Type("zz");
  ui.h.Step();
  EXPECT_EQ(label.field->text(), "old");

  ui.h.Tap(kField);
  EXPECT_TRUE(label.field->isFocused());
  EXPECT_EQ(EventSystem::Of(ui.world()).currentSelectedGameObject(), &label.field->gameObject());
  EXPECT_EQ(label.keyboard, (std::vector<std::string>{"open old"}));

  // The whole text was selected on focus, so the first typing replaces it.
  ui.h.Type("Hé");
  ui.h.Step();
  EXPECT_EQ(label.field->text(), "Hé");
  EXPECT_EQ(label.text->text, "Hé");
  // Control characters are not part of a one-line text; the limit cuts what does not fit.
  ui.h.Type("\tabcdef");
  ui.h.Step();
  EXPECT_EQ(label.field->text(), "Héabcd");
  ui.h.KeyDown(Key::Backspace);
  ui.h.Step();
  ui.h.KeyUp(Key::Backspace);
  ui.h.KeyDown(Key::Home);
  ui.h.Step();
  ui.h.KeyUp(Key::Home);
  ui.h.Type("!");
  ui.h.Step();
  EXPECT_EQ(label.field->text(), "!Héabc");
  EXPECT_EQ(label.field->caretPosition(), 1);

  // Return ends the edit: the keyboard closes and later typing is ignored.
  ui.h.KeyDown(Key::Return);
  ui.h.Step();
  ui.h.KeyUp(Key::Return);
  EXPECT_FALSE(label.field->isFocused());
  EXPECT_EQ(label.ended, (std::vector<std::string>{"!Héabc"}));
  EXPECT_EQ(label.keyboard.back(), "close");
  ui.h.Type("x");
  ui.h.Step();
  EXPECT_EQ(label.field->text(), "!Héabc");
}

TEST(InputField, OnlyAnEnabledInteractableFieldTakesTheFocusAndATapElsewhereEndsIt) {
  UiScene ui;
  Label label(ui);
  label.field->SetEnabled(false);
  ui.h.Tap(kField);
  EXPECT_FALSE(label.field->isFocused());
  label.field->SetEnabled(true);
  label.field->SetInteractable(false);
  ui.h.Tap(kField);
  EXPECT_FALSE(label.field->isFocused());
  EXPECT_TRUE(label.keyboard.empty());

  // Enabled again from code, selected and sent a click: the way an "edit text" button opens it.
  label.field->SetInteractable(true);
  EventSystem::Of(ui.world()).SetSelectedGameObject(&label.field->gameObject());
  PointerEventData click;
  ExecuteEvent(label.field->gameObject(), EventTriggerType::PointerClick, click);
  EXPECT_TRUE(label.field->isFocused());

  ui.h.Tap(kElsewhere);
  EXPECT_FALSE(label.field->isFocused());
  EXPECT_EQ(EventSystem::Of(ui.world()).currentSelectedGameObject(), nullptr);
  EXPECT_EQ(label.keyboard, (std::vector<std::string>{"open ", "close"}));
  EXPECT_EQ(label.ended.size(), 1u);
}

}  // namespace
}  // namespace gz
