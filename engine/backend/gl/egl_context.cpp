#include "engine/backend/gl/egl_context.h"

// Keep X11's headers (and their macros named None, Bool, Status) out of the engine.
#define EGL_NO_X11
#define MESA_EGL_NO_X11_HEADERS
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace gz::gl {

struct detail::EglHandles {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;  // only for the pbuffer fallback
};

namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

std::string EglErrorText() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EGL error 0x%04X", eglGetError());
  return buf;
}

EGLConfig ChooseConfig(EGLDisplay display, EGLint surface_type) {
  const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                            EGL_SURFACE_TYPE, surface_type,
                            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                            EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) return nullptr;
  return config;
}

EGLContext MakeEs3Context(EGLDisplay display, EGLConfig config) {
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  return eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
}

// Surfaceless: a display with no window system at all, and a context current without a surface.
bool TrySurfaceless(detail::EglHandles& egl, std::string& why) {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    why = "EGL_MESA_platform_surfaceless is not offered";
    return false;
  }
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) {
    why = "eglGetPlatformDisplayEXT is missing";
    return false;
  }
  egl.display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, nullptr, nullptr)) {
    why = "the surfaceless display does not initialise (" + EglErrorText() + ")";
    egl.display = EGL_NO_DISPLAY;
    return false;
  }
  if (!HasExtension(eglQueryString(egl.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    why = "EGL_KHR_surfaceless_context is not offered";
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  EGLConfig config = ChooseConfig(egl.display, 0);
  if (!config) config = ChooseConfig(egl.display, EGL_PBUFFER_BIT);
  if (!config) {
    why = "no RGBA8 OpenGL ES 3 config";
    return false;
  }
  egl.context = MakeEs3Context(egl.display, config);
  if (egl.context == EGL_NO_CONTEXT) {
    why = "no OpenGL ES 3.0 context (" + EglErrorText() + ")";
    return false;
  }
  if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context)) {
    why = "the context cannot be made current without a surface (" + EglErrorText() + ")";
    return false;
  }
  return true;
}

// The fallback: the default display (X11, Wayland or GBM, as this EGL decides) with a tiny pbuffer
// that only exists to make the context current; drawing still goes to our framebuffer object.
bool TryPbuffer(detail::EglHandles& egl, std::string& why) {
  egl.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, nullptr, nullptr)) {
    why = "the default EGL display does not initialise (" + EglErrorText() + ")";
    egl.display = EGL_NO_DISPLAY;
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  EGLConfig config = ChooseConfig(egl.display, EGL_PBUFFER_BIT);
  if (!config) {
    why = "no RGBA8 OpenGL ES 3 pbuffer config";
    return false;
  }
  const EGLint pb_attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  egl.surface = eglCreatePbufferSurface(egl.display, config, pb_attribs);
  if (egl.surface == EGL_NO_SURFACE) {
    why = "no pbuffer surface (" + EglErrorText() + ")";
    return false;
  }
  egl.context = MakeEs3Context(egl.display, config);
  if (egl.context == EGL_NO_CONTEXT) {
    why = "no OpenGL ES 3.0 context (" + EglErrorText() + ")";
    return false;
  }
  if (!eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
    why = "the context cannot be made current (" + EglErrorText() + ")";
    return false;
  }
  return true;
}

void Release(detail::EglHandles& egl) {
  if (egl.display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (egl.context != EGL_NO_CONTEXT) eglDestroyContext(egl.display, egl.context);
  if (egl.surface != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.surface);
  // Displays are shared per process and reference counted by nothing: terminating one here would
  // pull it from under any other context, so it stays initialised until exit.
  egl = {};
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(const OffscreenContextDef& def, std::string* error) {
  std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
  ctx->egl_ = std::make_unique<detail::EglHandles>();
  ctx->depth_ = def.depth;
  auto fail = [&](const std::string& message) -> std::unique_ptr<OffscreenContext> {
    Log::Error("OffscreenContext: " + message);
    if (error) *error = message;
    return nullptr;
  };

  std::string surfaceless_why, pbuffer_why;
  if (TrySurfaceless(*ctx->egl_, surfaceless_why)) {
    ctx->platform_ = "surfaceless";
  } else {
    Release(*ctx->egl_);
    if (!TryPbuffer(*ctx->egl_, pbuffer_why)) {
      Release(*ctx->egl_);
      return fail("no OpenGL ES 3 context can be made: surfaceless: " + surfaceless_why + "; pbuffer: " +
                  pbuffer_why + ". Install Mesa's EGL and GLES drivers (libegl-mesa0, libgl1-mesa-dri).");
    }
    ctx->platform_ = "pbuffer";
  }
  if (!ctx->Resize(def.width, def.height)) return fail("the offscreen framebuffer cannot be made");
  Log::Info("OffscreenContext: OpenGL ES on " + ctx->platform_ + ": " + Device::VersionString() + ", " +
            Device::RendererName());
  return ctx;
}

OffscreenContext::~OffscreenContext() {
  if (!egl_) return;
  // GL names must go while their context is current.
  if (egl_->context != EGL_NO_CONTEXT) {
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
    if (frame_fence_) glDeleteSync(frame_fence_);
    framebuffer_ = Framebuffer();
  }
  Release(*egl_);
}

bool OffscreenContext::MakeCurrent() {
  if (!eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) {
    Log::Error("OffscreenContext::MakeCurrent failed: " + EglErrorText());
    return false;
  }
  device_.BindFramebuffer(&framebuffer_);
  return true;
}

bool OffscreenContext::Resize(int width, int height) {
  Framebuffer fb = device_.CreateFramebuffer({.width = width, .height = height, .depth = depth_});
  if (!fb.Valid()) return false;
  framebuffer_ = std::move(fb);
  device_.BindFramebuffer(&framebuffer_);
  return true;
}

void OffscreenContext::EndFrame() {
  // Mesa's software rasteriser queues every frame it is given until something waits: without
  // this an offscreen run of the game grows by about 3 MB a frame and never gives it back.
  if (finish_frames_) {
    glFinish();
    return;
  }
  GLsync previous = frame_fence_;
  frame_fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!previous) return;
  // The flush bit: a fence that was never submitted would never signal.
  const GLenum waited = glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
  glDeleteSync(previous);
  if (waited == GL_WAIT_FAILED) {
    // Once is enough to know the fences do not work here: trying again would log every frame.
    Log::Error("OffscreenContext: waiting for the last frame failed; finishing every frame instead");
    finish_frames_ = true;
    if (frame_fence_) glDeleteSync(frame_fence_);
    frame_fence_ = nullptr;
    glFinish();
  }
}

Image OffscreenContext::ReadFrameRgb() {
  device_.BindFramebuffer(&framebuffer_);
  glFinish();
  return device_.ReadPixelsRgb({0, 0, Width(), Height()});
}

}  // namespace gz::gl
