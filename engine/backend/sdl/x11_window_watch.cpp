#include "engine/backend/sdl/x11_window_watch.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"

#if GRIMZEL_HAS_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace gz {

#if GRIMZEL_HAS_X11

namespace {

struct WatchState {
  bool begun = false;
  Display* display = nullptr;
  Window window = 0;
  XErrorHandler previous = nullptr;
  XIOErrorHandler previous_io = nullptr;
  // Written from Xlib's handlers, which may run on whichever thread made the failed request.
  std::atomic<X11WindowLoss> loss{X11WindowLoss::Intact};
};
WatchState g_watch;

int OnXError(Display* display, XErrorEvent* error) {
  if (display == g_watch.display && g_watch.window != 0) {
    // Once the window is gone every request that still names it (or its GL drawable) fails too;
    // the run is ending, so those are expected.
    if (g_watch.loss != X11WindowLoss::Intact) return 0;
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        error->resourceid == g_watch.window) {
      g_watch.loss = X11WindowLoss::WindowDestroyed;
      Log::Warning(
          "SdlWindowPlatform: the window was destroyed from outside; ending the run as on a close");
      return 0;
    }
  }
  return g_watch.previous ? g_watch.previous(display, error) : 0;
}

int OnXIoError(Display* display) {
  if (display != g_watch.display) return g_watch.previous_io ? g_watch.previous_io(display) : 0;
  if (g_watch.loss != X11WindowLoss::ConnectionBroken)
    Log::Warning("SdlWindowPlatform: the display server is gone; ending the run as on a close");
  g_watch.loss = X11WindowLoss::ConnectionBroken;
  return 0;  // then Xlib calls the exit handler below instead of exit()
}

// Returning keeps the process: Xlib marks the connection dead and later calls on it do nothing.
void OnXIoErrorExit(Display*, void*) {}

}  // namespace

void BeginX11WindowWatch() {
  if (g_watch.begun) return;
  g_watch.begun = true;
  g_watch.loss = X11WindowLoss::Intact;
  g_watch.previous = XSetErrorHandler(&OnXError);
  g_watch.previous_io = XSetIOErrorHandler(&OnXIoError);
}

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_watch.begun || !window || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  g_watch.display = info.info.x11.display;
  g_watch.window = info.info.x11.window;
  g_watch.loss = X11WindowLoss::Intact;
  XSetIOErrorExitHandler(g_watch.display, &OnXIoErrorExit, nullptr);
}

X11WindowLoss X11WindowLost() { return g_watch.loss; }

X11WindowLoss ProbeX11Window() {
  // A round trip: a dead socket fails here, in Xlib, whose handlers are ours. Without it the
  // swap would be the first to meet it, inside Mesa, whose image upload then loops for ever.
  if (g_watch.display && g_watch.loss == X11WindowLoss::Intact) XSync(g_watch.display, False);
  return g_watch.loss;
}

void EndX11WindowWatch() {
  if (!g_watch.begun) return;
  // A broken display stays open until the process exits (the window platform leaves it), and
  // whatever touches it on the way out must not meet Xlib's exit() again.
  if (g_watch.loss == X11WindowLoss::ConnectionBroken) return;
  // SDL's video quit closed the display; handlers of ours left in place would outlive it.
  XSetErrorHandler(g_watch.previous);
  XSetIOErrorHandler(g_watch.previous_io);
  g_watch.display = nullptr;
  g_watch.window = 0;
  g_watch.begun = false;
}

#else

void BeginX11WindowWatch() {}
void WatchX11Window(SDL_Window*) {}
X11WindowLoss X11WindowLost() { return X11WindowLoss::Intact; }
X11WindowLoss ProbeX11Window() { return X11WindowLoss::Intact; }
void EndX11WindowWatch() {}

#endif

}  // namespace gz
