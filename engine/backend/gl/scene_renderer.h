#pragma once
// The scene renderer: draws a world's cameras, meshes, particles, 3D text and UI with OpenGL ES 3.
// One code path for desktop GL ES contexts and Android.
//
// A frame, as drawn in FramePhase::Render:
//   1. text of the frame is laid out (UI labels, 3D text) and new glyphs go up to the atlas;
//      the UI's vertices are gathered into batches (detail/ui_batches.h);
//   2. for each enabled camera, by depth: its viewport is cleared as its clear mode says; the
//      renderers on layers in its culling mask and inside its view are drawn — opaque queues
//      front to back, then transparent ones (tinted, additive, particles, 3D text) back to
//      front; then the canvases drawn through that camera;
//   3. canvases without a camera, in screen pixels; then the immediate-mode window.
//
// Materials (engine/media/material.h) pick the shader and blend:
//   ToonLit   opaque, two soft light bands and a rim      Unlit     opaque
//   TintedTransparent, Particle   alpha blended by "_TintColor"'s alpha, no depth writes
//   Additive  added to what is behind
// A material in a transparent queue is alpha blended whatever its kind.
//
// Uploads happen only for what changed (detail/gpu_cache.h). After a lost context,
// ReleaseGpuResources(true) forgets every GL object; the next frame rebuilds them all from the
// CPU copies (meshes, poses, textures, canvases, the glyph atlas).
//
// The renderer lives in two parts: this class owns the GL objects and belongs to the platform,
// which makes it with its context and detaches it before the context goes; the world holds a
// SceneRenderSystem that runs it each frame and answers screen captures.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/render_stats.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "engine/media/screen_capture.h"
#include "engine/text/font_set.h"

namespace gz {
class Camera;
class Material;
class World;
}  // namespace gz

namespace gz::gl {

namespace detail {
struct UiPass;
class GpuCache;
class StateCache;
class TextLayoutCache;
class UiBatchBuilder;
struct FrameDraw;
struct DrawItem;
struct RendererPrograms;
}  // namespace detail

// Where the renderer draws: the platform's screen (a window's back buffer or an offscreen
// framebuffer standing in for it).
class ScreenTarget {
 public:
  virtual ~ScreenTarget() = default;
  // Makes the screen's framebuffer current at this size in pixels; false when it cannot draw.
  virtual bool BindScreen(int width, int height) = 0;
};

// The one light of the scene: a sun that travels along `direction` (from the upper left, in
// front of the characters, so faces are lit and their shadow band falls to the right).
struct SceneLight {
  Vec3 direction{0.45f, -0.55f, 0.70f};
  Color color{0.78f, 0.76f, 0.72f};
  Color ambient{0.30f, 0.31f, 0.36f};
};

struct SceneRendererDef {
  SceneLight light;
  Color screen_color = Color::Black();  // what shows where no camera draws
  FontSetDef fonts;
};

class SceneRenderer {
 public:
  SceneRenderer(Device& device, ScreenTarget& target, const SceneRendererDef& def = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // ---- Drawing -------------------------------------------------------------------------
  // Draws one frame of the world to the screen (the world's input gives the screen's size).
  void Render(World& world);
  // What the last Render cost.
  const RenderStats& lastFrameStats() const { return stats_; }
  SceneLight light;
  Color screenColor;

  // ---- Reading back ----------------------------------------------------------------------
  // The screen as drawn so far, RGB8, origin bottom-left; empty once detached.
  Image ReadScreenRgb(World& world);

  // ---- Text --------------------------------------------------------------------------------
  // The fonts the renderer draws with (also lent to the UI for measuring); null when none load.
  FontSet* fonts() { return fonts_.get(); }
  // Text layouts made so far: a label that stays the same is laid out once.
  int64_t textLayoutsMade() const;

  // ---- GPU resources -----------------------------------------------------------------------
  // Drops every GL object; the next frame rebuilds them from the CPU copies. `context_lost`:
  // the context is already gone, so the names are forgotten instead of deleted.
  void ReleaseGpuResources(bool context_lost);
  // Releases everything while the context is still current and draws nothing from then on:
  // the platform calls this before its context goes.
  void Detach();
  bool IsDetached() const { return detached_; }
  // GL objects kept for the scene: meshes, poses and textures (tests watch rebuilds with it).
  int GpuMeshCount() const;
  int GpuTextureCount() const;

 private:
  bool EnsurePrograms();
  void PrepareUiAndText(World& world, detail::FrameDraw& frame);
  void DrawCamera(World& world, Camera& camera, detail::FrameDraw& frame, size_t camera_index);
  void GatherItems(World& world, const Camera& camera, const Mat4& view_projection, detail::FrameDraw& frame);
  void DrawSceneItem(const detail::DrawItem& item, const Camera& camera, const Mat4& view_projection);
  void SendPassUniforms(const Program& program, const Camera& camera, const Mat4& view_projection);
  void SendMaterial(const Program& program, const Material& material);
  void DrawUiPass(const detail::UiPass& pass, const Mat4& view_projection);
  void DrawUiBatches(const detail::UiPass& pass, const Mat4& view_projection);
  void Draw(const VertexArray& va, int first, int count);
  void WarnOnce(const std::string& message);

  Device& device_;
  ScreenTarget& target_;
  std::unique_ptr<detail::StateCache> state_;
  std::unique_ptr<detail::GpuCache> gpu_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<detail::TextLayoutCache> layouts_;
  std::unique_ptr<detail::UiBatchBuilder> ui_;
  std::unique_ptr<detail::RendererPrograms> programs_;
  std::unique_ptr<detail::FrameDraw> plan_;  // this frame's plan, its storage kept between frames
  std::vector<Camera*> cameras_scratch_;
  RenderStats stats_;
  bool detached_ = false;
  int64_t frame_ = 0;
  uint64_t pass_serial_ = 0;
  std::vector<std::string> warned_;  // one warning per cause, not one per frame
};

// The renderer's place in the world: runs it in FramePhase::Render and reads the screen for
// ScreenCapture. Made by InstallSceneRenderer.
class SceneRenderSystem : public ScreenCapture {
 public:
  SceneRenderSystem(World& world, std::shared_ptr<SceneRenderer> renderer)
      : renderer_(std::move(renderer)), world_(&world) {}
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::Render); }
  void Run(FramePhase phase, World& world) override;
  Image ReadScreenRgb() override;
  SceneRenderer* renderer() const { return renderer_.get(); }

 private:
  std::shared_ptr<SceneRenderer> renderer_;
  World* world_ = nullptr;
};

// Makes a renderer for `device` drawing to `target`, puts its system into the world, lends its
// fonts to the UI and adds a "renderer" section to the scene dump. The caller (the platform)
// keeps the returned pointer and calls Detach() before its context goes.
std::shared_ptr<SceneRenderer> InstallSceneRenderer(World& world, Device& device, ScreenTarget& target,
                                                    const SceneRendererDef& def = {});

}  // namespace gz::gl
