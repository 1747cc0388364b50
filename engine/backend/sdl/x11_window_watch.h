#pragma once
// Keeps the game alive when its X11 window is taken away from outside: a window destroyed by
// another client makes Xlib report BadWindow, a dropped display connection makes it report a
// fatal I/O error, and Xlib's own answer to both is to end the process (SDL passes them on).
// The watch turns them into "the window is lost", and the window platform ends the run as on a
// close, so the preferences, the screenshot and the scene dump are still written.
//
// Xlib's handlers belong to the whole process, so there is one watch:
//   BeginX11WindowWatch();            // before SDL's video starts, so SDL chains to it
//   WatchX11Window(window);           // once the window is made
//   if (X11WindowLost()) ...          // each frame (ProbeX11Window before a swap)
//   EndX11WindowWatch();              // after SDL's video has quit
// Under other video drivers (Wayland, Android) and without Xlib at build time these do nothing.

#include <SDL.h>

namespace gz {

enum class X11WindowLoss {
  Intact,            // the window is there (or this is not X11)
  WindowDestroyed,   // another client destroyed the window (BadWindow)
  ConnectionBroken,  // the display server went away or dropped this client
};

void BeginX11WindowWatch();
void WatchX11Window(SDL_Window* window);
X11WindowLoss X11WindowLost();
// Asks the server for a reply, so a window or connection lost since the last events is known now.
// Before each swap: Mesa's software swap never returns once it starts on a dead connection.
X11WindowLoss ProbeX11Window();
void EndX11WindowWatch();

}  // namespace gz
