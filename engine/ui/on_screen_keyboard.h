#pragma once
// The platform's on-screen keyboard, behind a small hook: the backend installs what opens and
// closes it (SDL's text input, which on Android raises the soft keyboard); without a hook the
// requests are only remembered. An input field asks for it while it has the focus.

#include <functional>
#include <string>
#include <string_view>

namespace gz {

struct OnScreenKeyboardHooks {
  std::function<void(std::string_view text)> open;  // the field's text when it opened
  std::function<void()> close;
};

// ---- Platform side -----------------------------------------------------------------------------
// Replaces the hooks (an empty set removes them).
void SetOnScreenKeyboardHooks(OnScreenKeyboardHooks hooks);

// ---- Requests -------------------------------------------------------------------------------
void OpenOnScreenKeyboard(std::string_view text);
void CloseOnScreenKeyboard();
// Open since the last request (whether or not a platform keyboard exists).
bool IsOnScreenKeyboardOpen();

}  // namespace gz
