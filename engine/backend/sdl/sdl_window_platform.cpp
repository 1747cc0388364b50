#include "engine/backend/sdl/sdl_window_platform.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/backend/sdl/x11_window_watch.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/on_screen_keyboard.h"

namespace gz {

namespace {

std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown SDL error";
}

// GL ES 3.0 through EGL, as on Android: one context type on every platform.
void RequestGlEs3() {
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

SdlWindowPlatform::~SdlWindowPlatform() { Close(); }

bool SdlWindowPlatform::DisplayAvailable(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SdlError();
    return false;
  }
  bool has_display = SDL_GetNumVideoDisplays() > 0;
  if (!has_display && why) *why = "SDL found no video display";
  // With no display server SDL falls back to its drivers that draw nowhere; a window there would
  // run unseen. They count only when asked for by name (SDL_VIDEODRIVER, as tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (has_display && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    has_display = false;
    if (why) *why = "no X11 or Wayland display is set (DISPLAY, WAYLAND_DISPLAY)";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return has_display;
}

bool SdlWindowPlatform::MakeContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error("SdlWindowPlatform: no OpenGL ES 3.0 context: " + SdlError() +
               ". Install Mesa's EGL and GLES drivers, or run with --offscreen.");
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  swap_interval_ = -2;
  return true;
}

bool SdlWindowPlatform::Open(World& world, int width, int height) {
  Close();
  BeginX11WindowWatch();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("SdlWindowPlatform: SDL's video does not start (" + SdlError() +
               "); is there a display? Run with --offscreen to draw without one.");
    return false;
  }
  video_started_ = true;
  RequestGlEs3();

  // Portrait as asked, but never taller or wider than the desktop leaves room for.
  SDL_Rect usable{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
    const float fit = std::min(usable.w / static_cast<float>(width), usable.h / static_cast<float>(height));
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
    Log::Info("SdlWindowPlatform: the display is small; the window opens at " + std::to_string(width) + "x" +
              std::to_string(height));
  }
  window_ = SDL_CreateWindow(def_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error("SdlWindowPlatform: the window cannot be made: " + SdlError());
    Close();
    return false;
  }
  WatchX11Window(window_);
  if (!MakeContext()) {
    Close();
    return false;
  }
  world_ = &world;
  UpdateSize();
  renderer_ = gl::InstallSceneRenderer(world, device_, *this, def_.renderer);
  const std::string renderer = gl::Device::RendererName();
  Log::Info("SdlWindowPlatform: " + std::string(SDL_GetCurrentVideoDriver()) + ", " + gl::Device::VersionString() +
            ", " + renderer);
  software_swap_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;

  // Phones raise their keyboard for text input; desktops type with theirs all the time.
  if (SDL_HasScreenKeyboardSupport()) {
    SDL_StopTextInput();
    SetOnScreenKeyboardHooks({.open = [](std::string_view) { SDL_StartTextInput(); },
                              .close = [] { SDL_StopTextInput(); }});
  } else {
    SDL_StartTextInput();
  }
  quit_ = false;
  focused_ = true;
  minimised_ = hidden_ = paused_ = false;
  waited_.clear();
  last_frame_ = next_frame_ = std::chrono::steady_clock::now();
  return true;
}

void SdlWindowPlatform::Close() {
  // On a dead display connection any further X request can crash inside Xlib's extensions (SDL's
  // window teardown does, in libXi): the window, its context and SDL's video are left to the
  // process's exit. The context is still current here, so the GL names still go.
  const bool display_gone = X11WindowLost() == X11WindowLoss::ConnectionBroken;
  if (renderer_) {
    if (context_ && !display_gone) SDL_GL_MakeCurrent(window_, context_);
    renderer_->Detach();
    renderer_.reset();
  }
  frame_ = gl::Framebuffer();
  if (display_gone && video_started_) {
    Log::Info("SdlWindowPlatform: the display is gone; the window is left to the process's exit");
    context_ = nullptr;
    window_ = nullptr;
    video_started_ = false;
    SetOnScreenKeyboardHooks({});
  }
  if (context_) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (video_started_) {
    SetOnScreenKeyboardHooks({});
    // Only video: the audio output keeps its own subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
  }
  EndX11WindowWatch();
  world_ = nullptr;
}

void SdlWindowPlatform::UpdateSize() {
  if (!window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
  input_.SetWindowSize(ww, wh, drawable_w_, drawable_h_);
  if (world_) world_->input().SetScreenSize(drawable_w_, drawable_h_);
}

void SdlWindowPlatform::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (world_) world_->NotifyPause(paused);
}

// ---- Events -----------------------------------------------------------------------------------

void SdlWindowPlatform::HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: quit_ = true; return;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); return;
    case SDL_APP_DIDENTERFOREGROUND:
      // Android may have taken the context while the app was away: rebuild from the CPU copies.
      if (window_ && SDL_GL_GetCurrentContext() != context_) {
        if (renderer_) renderer_->ReleaseGpuResources(true);
        frame_.Abandon();
        frame_ = gl::Framebuffer();
        if (context_) SDL_GL_DeleteContext(context_);
        MakeContext();
      }
      SetPaused(!focused_ || minimised_ || hidden_);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          input_.CancelAll(out);  // a drag must not stick to a window that no longer sees the mouse
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        // Unmapped: no window manager says "minimised" for it, yet nobody can see it either.
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
      }
      SetPaused(!focused_ || minimised_ || hidden_);
      return;
    default: input_.Handle(e, out); return;
  }
}

void SdlWindowPlatform::Poll(int64_t, std::vector<InputEvent>& out) {
  if (!video_started_) return;
  out.insert(out.end(), waited_.begin(), waited_.end());
  waited_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, out);
  input_.Flush(out);
}

void SdlWindowPlatform::WaitForEvents(float seconds) {
  if (!video_started_) return;
  SDL_Event e;
  // Sleeps in the kernel until the display server sends something: an idle window costs nothing.
  if (!SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(seconds * 1000.0f)))) return;
  HandleEvent(e, waited_);
  while (SDL_PollEvent(&e)) HandleEvent(e, waited_);
}

// ---- Drawing and pacing ------------------------------------------------------------------------

bool SdlWindowPlatform::BindScreen(int width, int height) {
  if (!context_) return false;
  if (!def_.keep_last_frame) {
    device_.BindFramebuffer(nullptr);
    device_.SetViewport({0, 0, width, height});
    return true;
  }
  if (!frame_.Valid() || frame_.Width() != width || frame_.Height() != height)
    frame_ = device_.CreateFramebuffer({.width = width, .height = height, .depth = true});
  if (!frame_.Valid()) return false;
  device_.BindFramebuffer(&frame_);
  return true;
}

bool SdlWindowPlatform::QuitRequested() const { return quit_ || X11WindowLost() != X11WindowLoss::Intact; }

void SdlWindowPlatform::Present(World& world) {
  if (!window_ || !context_ || X11WindowLost() != X11WindowLoss::Intact) return;
  if (def_.keep_last_frame && frame_.Valid()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame_.Width(), frame_.Height(), 0, 0, drawable_w_, drawable_h_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // A window taken away from outside has nothing left to show into. Mesa's software swap hangs
  // if the display dies under it, so the frame is drawn first and the server asked just before
  // the swap: the display can then only die in the moment between, not during the drawing.
  if (software_swap_) glFinish();
  if (ProbeX11Window() != X11WindowLoss::Intact) return;
  const Time& t = world.time();
  const int interval = std::max(0, t.vSyncCount);
  if (interval != swap_interval_) {
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 0)
      Log::Warning("SdlWindowPlatform: vertical sync is not available (" + SdlError() + "); pacing by the clock");
    swap_interval_ = interval;
  }
  SDL_GL_SwapWindow(window_);

  // Sleep to the target rate; a frame that ran late starts a new schedule rather than rushing
  // the following ones to catch up.
  if (t.targetFrameRate > 0) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / t.targetFrameRate));
    next_frame_ += period;
    const auto now = std::chrono::steady_clock::now();
    if (next_frame_ < now - period) next_frame_ = now;
    else if (next_frame_ > now) std::this_thread::sleep_until(next_frame_);
  }
}

std::optional<Image> SdlWindowPlatform::ReadFrame() {
  if (!context_) return std::nullopt;
  if (!def_.keep_last_frame || !frame_.Valid()) {
    Log::Warning("SdlWindowPlatform: the window's last frame is gone once shown; open it with keep_last_frame "
                 "(grimzel does when --screenshot is given)");
    return std::nullopt;
  }
  device_.BindFramebuffer(&frame_);
  glFinish();
  Image img = device_.ReadPixelsRgb({0, 0, frame_.Width(), frame_.Height()});
  if (img.IsEmpty()) return std::nullopt;
  return img;
}

float SdlWindowPlatform::FrameSeconds() {
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - last_frame_).count();
  last_frame_ = now;
  return dt;  // the app runner caps a stall (a dragged window, a debugger)
}

}  // namespace gz
