#pragma once
// Synthetic SDL events for the input mapper's tests: no window and no video driver needed.

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "engine/backend/sdl/sdl_input.h"

namespace gz::test::sdl {

// `which` is the mouse: SDL_TOUCH_MOUSEID for SDL's copies of touches.
inline SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                        Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
inline SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// Notches away from the user are positive; `precise` as a touchpad sends it (0: whole notches).
inline SDL_Event Wheel(int notches, float precise = 0.0f, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.preciseY = precise;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One frame: every event handled, then the gathered moves.
inline std::vector<InputEvent> Frame(SdlInputMapper& mapper,
                                     std::initializer_list<SDL_Event> events) {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : events) mapper.Handle(e, out);
  mapper.Flush(out);
  return out;
}

}  // namespace gz::test::sdl
