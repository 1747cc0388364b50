#pragma once
// What the app runner needs from a backend: a place to draw (a window or an offscreen buffer),
// the events of each frame, frame pacing, and the drawn frame read back.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/input.h"
#include "engine/image/image.h"

namespace gz {

class World;

class Platform : public InputSource {
 public:
  ~Platform() override = default;
  // Opens the window or the offscreen surface; installs the renderer into the world.
  virtual bool Open(World& world, int width, int height) = 0;
  virtual void Close() {}
  // Backend events of the frame (touches, keys, text); also reports pause and quit to the world.
  void Poll(int64_t frame, std::vector<InputEvent>& out) override = 0;
  // Shows the drawn frame and waits as the target frame rate asks (a window); no-op offscreen.
  virtual void Present(World& world) = 0;
  // The window was closed or the OS asked the app to stop.
  virtual bool QuitRequested() const = 0;
  // Nobody can see the app (a minimised or hidden window, focus lost, Android's background): the
  // app runner then neither steps nor draws, and waits in WaitForEvents instead.
  virtual bool Paused() const { return false; }
  // While paused: sleeps until the backend has an event or `seconds` pass, and handles the events
  // that came (a restore, a quit); their input waits for the next Poll. A backend that can pause
  // overrides it; this one only sleeps, so a pause it never ends still costs nothing.
  virtual void WaitForEvents(float seconds) {
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
  }
  // The last drawn frame as RGB, origin bottom-left; nothing when this backend does not draw.
  virtual std::optional<Image> ReadFrame() = 0;
  // Seconds of wall clock since the last call (for frames without --fixed-dt).
  virtual float FrameSeconds() = 0;
  virtual const char* Name() const = 0;
};

}  // namespace gz
