#pragma once
// The desktop window: SDL2 with an OpenGL ES 3 context, the scene renderer drawing into it, and
// SDL's mouse, touch, keyboard and text turned into the engine's input (sdl_input.h).
//
// - The window opens portrait (720 × 1280 unless asked otherwise), shrunk to fit the display if it
//   is smaller, resizable and high-DPI aware: the screen the game sees is the drawable size in
//   pixels, which follows every resize.
// - Frames are paced to the world's target frame rate; vertical sync follows its vSyncCount.
// - Focus loss, minimising and hiding pause the app (World::NotifyPause(true): the preference store
//   saves, the sound stops); getting them back resumes it. While paused the app runner draws
//   nothing and sleeps in WaitForEvents. Closing the window asks the app to quit; so does a window
//   destroyed from outside or a lost display connection (x11_window_watch.h), without ending the
//   process first.
// - With keep_last_frame the renderer draws into a framebuffer that is copied to the window, so
//   ReadFrame still has the last frame after it was shown (--screenshot in a window).

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/platform.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/scene_renderer.h"
#include "engine/backend/sdl/sdl_input.h"

namespace gz {

struct SdlWindowDef {
  std::string title = "Grimzel";
  bool keep_last_frame = false;
  gl::SceneRendererDef renderer;
};

class SdlWindowPlatform : public Platform, public gl::ScreenTarget {
 public:
  explicit SdlWindowPlatform(SdlWindowDef def = {}) : def_(std::move(def)) {}
  ~SdlWindowPlatform() override;

  // Whether SDL can open a display here; `why` says what is missing when it cannot.
  static bool DisplayAvailable(std::string* why = nullptr);

  // ---- Platform --------------------------------------------------------------------------
  bool Open(World& world, int width, int height) override;
  void Close() override;
  void Poll(int64_t frame, std::vector<InputEvent>& out) override;
  void Present(World& world) override;
  // Also when the window was destroyed from outside or the display server went away.
  bool QuitRequested() const override;
  bool Paused() const override { return paused_; }
  void WaitForEvents(float seconds) override;
  std::optional<Image> ReadFrame() override;
  float FrameSeconds() override;
  const char* Name() const override { return "window"; }

  // ---- ScreenTarget ----------------------------------------------------------------------
  bool BindScreen(int width, int height) override;

  // ---- For tools and tests ----------------------------------------------------------------
  gl::SceneRenderer* renderer() const { return renderer_.get(); }
  SdlInputMapper& inputMapper() { return input_; }
  SDL_Window* window() const { return window_; }
  // Handles one SDL event as Poll would (input, resize, focus, quit); for tests that push events.
  void HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out);

 private:
  void UpdateSize();
  void SetPaused(bool paused);
  bool MakeContext();

  SdlWindowDef def_;
  World* world_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool video_started_ = false;
  gl::Device device_;
  gl::Framebuffer frame_;  // keep_last_frame: what the renderer draws into
  std::shared_ptr<gl::SceneRenderer> renderer_;
  SdlInputMapper input_;
  int drawable_w_ = 0, drawable_h_ = 0;
  bool quit_ = false;
  bool focused_ = true, minimised_ = false, hidden_ = false, paused_ = false;
  std::vector<InputEvent> waited_;  // input that came in WaitForEvents, for the next Poll
  int swap_interval_ = -2;  // as last set; -2: not yet
  bool software_swap_ = false;  // Mesa's rasteriser on the CPU: the swap draws the whole frame
  std::chrono::steady_clock::time_point last_frame_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point next_frame_ = std::chrono::steady_clock::now();
};

}  // namespace gz
