#include "engine/ui/on_screen_keyboard.h"

#include "engine/core/log.h"

namespace gz {

namespace {
// One keyboard for the process, like the platform's own: set by the backend on the main thread.
OnScreenKeyboardHooks& Hooks() {
  static OnScreenKeyboardHooks hooks;
  return hooks;
}
bool g_open = false;

void Call(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("OnScreenKeyboard.") + what + ": " + e.what());
  }
}
}  // namespace

void SetOnScreenKeyboardHooks(OnScreenKeyboardHooks hooks) { Hooks() = std::move(hooks); }

void OpenOnScreenKeyboard(std::string_view text) {
  g_open = true;
  if (Hooks().open) Call([&] { Hooks().open(text); }, "open");
}

void CloseOnScreenKeyboard() {
  if (!g_open) return;
  g_open = false;
  if (Hooks().close) Call([] { Hooks().close(); }, "close");
}

bool IsOnScreenKeyboardOpen() { return g_open; }

}  // namespace gz
