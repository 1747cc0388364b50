#include "engine/backend/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/detail/frame_draw.h"
#include "engine/backend/gl/detail/gpu_cache.h"
#include "engine/backend/gl/detail/programs.h"
#include "engine/backend/gl/detail/state_cache.h"
#include "engine/backend/gl/detail/text_layouts.h"
#include "engine/backend/gl/detail/ui_batches.h"
#include "engine/backend/gl/shaders.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/inspect/scene_dump.h"
#include "engine/media/renderer_registry.h"
#include "engine/media/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace gz::gl {

namespace {

constexpr VertexAttribute kUiBatchAttributes[] = {
    {kAttribPosition, 3, GL_FLOAT, offsetof(detail::UiBatchVertex, position)},
    {kAttribUv, 2, GL_FLOAT, offsetof(detail::UiBatchVertex, uv)},
    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(detail::UiBatchVertex, color)},
    {kAttribSlotKind, 2, GL_UNSIGNED_BYTE, offsetof(detail::UiBatchVertex, slot_kind)},
};

constexpr VertexAttribute kParticleAttributes[] = {
    {kAttribPosition, 3, GL_FLOAT, offsetof(detail::ParticleVertex, position)},
    {kAttribNormal, 3, GL_FLOAT, offsetof(detail::ParticleVertex, size_rotation)},
    {kAttribUv, 2, GL_FLOAT, offsetof(detail::ParticleVertex, corner)},
    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(detail::ParticleVertex, color)},
};

// The UI borrows the renderer's fonts for measuring; remembered so only the lender takes them back.
FontSet* g_fonts_lent_to_ui = nullptr;

// The pixel size 3D text is rasterised at: about what it covers on screen, in steps of 8 so a
// moving text does not fill the atlas with near-identical sizes.
int TextPixelSize(const TextMesh& text, float em_world, const std::vector<Camera*>& cameras) {
  for (const Camera* cam : cameras) {
    if (!cam->Sees(text.layer())) continue;
    float pixels_per_unit = 0;
    if (cam->orthographic) {
      pixels_per_unit = cam->pixelHeight() / std::max(2.0f * cam->orthographicSize, 1e-4f);
    } else {
      const float depth = cam->worldToCameraMatrix().MultiplyPoint3x4(text.transform().position()).z;
      const float half = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
      pixels_per_unit = cam->pixelHeight() / std::max(2.0f * std::max(depth, cam->nearClipPlane) * half, 1e-4f);
    }
    const float px = em_world * pixels_per_unit;
    return std::clamp(static_cast<int>(std::lround(px / 8.0f)) * 8, 16, 128);
  }
  return 32;
}

}  // namespace

// ---- Making and releasing ---------------------------------------------------------------------

SceneRenderer::SceneRenderer(Device& device, ScreenTarget& target, const SceneRendererDef& def)
    : light(def.light), screenColor(def.screen_color), device_(device), target_(target) {
  state_ = std::make_unique<detail::StateCache>(device_);
  gpu_ = std::make_unique<detail::GpuCache>(device_, *state_);
  fonts_ = FontSet::Load(def.fonts);
  if (!fonts_) Log::Warning("SceneRenderer: no fonts loaded, so no text is drawn; install fonts-comic-neue");
  if (fonts_) layouts_ = std::make_unique<detail::TextLayoutCache>(*fonts_);
  ui_ = std::make_unique<detail::UiBatchBuilder>();
  plan_ = std::make_unique<detail::FrameDraw>();
}

SceneRenderer::~SceneRenderer() {
  // The platform detaches before its context goes; a renderer never detached still owns names
  // in a live context (tests that drop it early).
  if (!detached_) Detach();
}

void SceneRenderer::ReleaseGpuResources(bool context_lost) {
  if (programs_ && context_lost) programs_->Abandon();
  programs_.reset();
  gpu_->Release(context_lost);
  state_->ForgetAll();
  if (layouts_) layouts_->Clear();
}

void SceneRenderer::Detach() {
  if (detached_) return;
  ReleaseGpuResources(false);
  detached_ = true;
  if (fonts_ && g_fonts_lent_to_ui == fonts_.get()) {
    SetUiFontSet(nullptr);
    g_fonts_lent_to_ui = nullptr;
  }
}

int SceneRenderer::GpuMeshCount() const { return gpu_->MeshCount() + gpu_->PoseCount(); }
int SceneRenderer::GpuTextureCount() const { return gpu_->TextureCount(); }
int64_t SceneRenderer::textLayoutsMade() const { return layouts_ ? layouts_->layoutsMade() : 0; }

void SceneRenderer::WarnOnce(const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  Log::Warning(message);
}

bool SceneRenderer::EnsurePrograms() {
  if (programs_) return programs_->ui_va.Valid() && programs_->particle_va.Valid();
  programs_ = std::make_unique<detail::RendererPrograms>();
  detail::RendererPrograms& p = *programs_;
  p.device = &device_;
  p.ui_vertices = device_.CreateVertexBuffer({}, BufferUsage::Stream);
  p.ui_indices = device_.CreateIndexBuffer(std::span<const uint32_t>(), BufferUsage::Stream);
  p.ui_va = device_.CreateVertexArray(p.ui_vertices, {sizeof(detail::UiBatchVertex), kUiBatchAttributes},
                                      &p.ui_indices, GL_UNSIGNED_INT);
  p.particle_vertices = device_.CreateVertexBuffer({}, BufferUsage::Stream);
  p.particle_indices = device_.CreateIndexBuffer(std::span<const uint32_t>(), BufferUsage::Static);
  p.particle_va = device_.CreateVertexArray(p.particle_vertices, {sizeof(detail::ParticleVertex), kParticleAttributes},
                                            &p.particle_indices, GL_UNSIGNED_INT);
  p.particle_quad_capacity = 0;
  return p.ui_va.Valid() && p.particle_va.Valid();
}

// ---- The frame ----------------------------------------------------------------------------------

void SceneRenderer::Draw(const VertexArray& va, int first, int count) {
  if (count <= 0) return;
  device_.Draw(va, first, count);
  ++stats_.draw_calls;
  stats_.triangles += count / 3;
}

void SceneRenderer::Render(World& world) {
  stats_ = {};
  if (detached_) return;
  ++frame_;
  state_->SetStats(&stats_);
  gpu_->SetStats(&stats_);
  gpu_->BeginFrame(frame_);
  // Other code may have used GL since the last frame (tests, captures): trust nothing.
  state_->ForgetAll();
  const int width = world.input().screenWidth(), height = world.input().screenHeight();
  if (width <= 0 || height <= 0 || !target_.BindScreen(width, height)) return;
  if (!EnsurePrograms()) return;
  const int builds_before = programs_->builds();
  // Uniforms may have been set behind the renderer's back, and a freed material's address may
  // come back as a new one: nothing sent last frame counts (the entries stay, so no allocation).
  for (auto& [id, sent] : programs_->sent) sent = {};

  detail::FrameDraw& frame = *plan_;
  frame.Reset(width, height);
  Camera::allCameras(world, cameras_scratch_);
  for (Camera* cam : cameras_scratch_) {
    if (cam->HasTarget()) {
      // FIXME: cameras with a target of their own need render textures, which the media layer
      // does not have yet; until then they are skipped rather than drawn over the screen.
      WarnOnce("SceneRenderer: camera '" + cam->gameObject().Path() +
               "' draws into a target of its own, which is not supported yet; it is skipped");
      continue;
    }
    frame.cameras.push_back(cam);
  }
  PrepareUiAndText(world, frame);

  glDisable(GL_SCISSOR_TEST);
  state_->SetViewport({0, 0, width, height});
  device_.Clear(screenColor, true);
  state_->NoteDepthWriteOn();
  for (size_t i = 0; i < frame.cameras.size(); ++i) DrawCamera(world, *frame.cameras[i], frame, i);

  state_->SetViewport({0, 0, width, height});
  const Mat4 pixels = detail::PixelProjection(width, height);
  DrawUiPass(frame.pixel_ui, pixels);
  DrawUiPass(frame.gui_ui, pixels);

  if (layouts_) layouts_->EndFrame();
  if (frame_ % 60 == 0) gpu_->Sweep();
  // The first frame builds only the programs it draws with, so the first picture comes sooner.
  // Each later frame builds one more that nothing has drawn with yet, so the first bubble or
  // lamp glow of a session does not stall its frame on a compile (milliseconds even here, and
  // more on a cheap tablet's driver).
  if (frame_ > 1) programs_->BuildNext();
  stats_.programs_built = programs_->builds() - builds_before;
  Device::CheckErrors("SceneRenderer::Render");
}

void SceneRenderer::PrepareUiAndText(World& world, detail::FrameDraw& frame) {
  // Which UI lists each pass draws: canvases through a camera with that camera, the others in pixels.
  if (frame.camera_lists.size() < frame.cameras.size()) frame.camera_lists.resize(frame.cameras.size());
  auto& camera_lists = frame.camera_lists;
  auto& pixel_lists = frame.pixel_lists;
  auto& gui_lists = frame.gui_lists;
  if (UiSystem* ui = world.FindSystem<UiSystem>()) {
    for (Canvas* canvas : ui->canvases()) {
      if (!canvas->IsAlive() || !canvas->IsVisible()) continue;
      const UiDrawList& list = canvas->drawList();
      if (list.empty()) continue;
      if (list.space == UiDrawList::Space::ScreenPixels) {
        pixel_lists.push_back(&list);
        continue;
      }
      const auto it = std::find(frame.cameras.begin(), frame.cameras.end(), list.camera);
      if (it == frame.cameras.end()) continue;
      if (!(*it)->Sees(canvas->gameObject().layer())) {
        WarnOnce("SceneRenderer: canvas '" + canvas->gameObject().Path() + "' is on layer " +
                 std::to_string(canvas->gameObject().layer()) + ", which its camera '" +
                 (*it)->gameObject().Path() + "' does not draw (culling mask); the canvas is hidden");
        continue;
      }
      camera_lists[static_cast<size_t>(it - frame.cameras.begin())].push_back(&list);
    }
  }
  if (ImmediateGui* gui = world.FindSystem<ImmediateGui>(); gui && !gui->drawList().empty())
    gui_lists.push_back(&gui->drawList());

  // 3D text: the layout style and where it stands.
  auto& texts = frame.text_jobs;
  RendererRegistry* registry = world.FindSystem<RendererRegistry>();
  if (registry && layouts_) {
    for (Renderer* r : registry->OfKind(RendererKind::Text)) {
      auto* tm = static_cast<TextMesh*>(r);
      if (!tm->IsAlive() || !tm->IsVisible() || tm->text().empty()) continue;
      const float em_world = static_cast<float>(tm->fontSize() > 0 ? tm->fontSize() : 13) * tm->characterSize() / 10.0f;
      TextStyle style;
      style.size = static_cast<float>(TextPixelSize(*tm, em_world, frame.cameras));
      style.align = tm->alignment() == TextAlignment::Left ? TextAlign::Left
                    : tm->alignment() == TextAlignment::Center ? TextAlign::Center : TextAlign::Right;
      style.line_spacing = tm->lineSpacing();
      const Vec2 box = layouts_->Measure(tm->text(), style);
      // Anchors run left to right, then top to bottom, three to a row.
      const int a = static_cast<int>(tm->anchor());
      const int column = a % 3, row = a / 3;
      const Vec2 frac{static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
      const float scale = em_world / style.size;
      texts.push_back({tm, style, box, scale, {frac.x * box.x, frac.y * box.y}});
      const Vec3 lo{-frac.x * box.x * scale, -frac.y * box.y * scale, 0};
      const Vec3 hi{(1 - frac.x) * box.x * scale, (1 - frac.y) * box.y * scale, 0};
      tm->SetLayoutBounds(Bounds::MinMax(lo, hi));
    }
  }

  // First pass: every layout, so every new glyph is in the atlas before any texture coordinate is used.
  if (layouts_) {
    bool any_text = !texts.empty();
    const auto lay_out = [&](const UiDrawList* l) {
      detail::UiBatchBuilder::LayOutText(*l, *layouts_);
      any_text = any_text || !l->textRuns.empty();
    };
    for (size_t c = 0; c < frame.cameras.size(); ++c)
      for (const UiDrawList* l : camera_lists[c]) lay_out(l);
    for (const UiDrawList* l : pixel_lists) lay_out(l);
    for (const UiDrawList* l : gui_lists) lay_out(l);
    for (const detail::TextJob& t : texts) layouts_->Get(t.text->text(), t.box, t.style);
    // A frame without text leaves the atlas where it is (its first page alone is a megabyte).
    if (any_text) gpu_->SyncAtlas(fonts_->Atlas());
  }

  // Second pass: the geometry.
  detail::UiBatchBuilder& ui = *ui_;
  ui.Clear();
  const auto texture_of = [this](const UiDrawList& list, size_t command, bool in_unit_square) {
    const std::shared_ptr<gz::Texture>& texture = list.commands[command].texture;
    detail::IconPlace place;
    if (in_unit_square && texture && gpu_->IconFor(texture, place))
      return detail::UiTextureRef{.id = place.page, .offset = place.offset, .scale = place.scale};
    return detail::UiTextureRef{.id = gpu_->TextureFor(texture)};
  };
  const auto atlas_page = [this](int page) { return gpu_->AtlasPage(page); };
  // Without fonts there is nothing to lay text out with; text commands are then skipped.
  const auto add_lists = [&](const std::vector<const UiDrawList*>& lists) {
    ui.BeginPass();
    for (const UiDrawList* l : lists) ui.AddList(*l, layouts_.get(), texture_of, atlas_page);
    return ui.EndPass();
  };
  for (size_t c = 0; c < frame.cameras.size(); ++c) frame.camera_ui.push_back(add_lists(camera_lists[c]));
  frame.pixel_ui = add_lists(pixel_lists);
  frame.gui_ui = add_lists(gui_lists);
  for (const detail::TextJob& t : texts) {
    ui.BeginPass();
    const TextLayout& layout = layouts_->Get(t.text->text(), t.box, t.style);
    const Vec2 anchor = t.anchor;
    const float scale = t.scale;
    ui.AddGlyphs(layout, t.text->color(),
                 [&](Vec2 p) { return Vec3((p.x - anchor.x) * scale, (p.y - anchor.y) * scale, 0); }, atlas_page);
    frame.texts.emplace_back(t.text, ui.EndPass());
  }
  std::sort(frame.texts.begin(), frame.texts.end(),
            [](const auto& a, const auto& b) { return std::less<const TextMesh*>{}(a.first, b.first); });

  // A still screen sends the same UI every frame: only a change goes up.
  detail::RendererPrograms& p = *programs_;
  if (!ui.vertices().empty() && (ui.vertices() != p.ui_sent_vertices || ui.indices() != p.ui_sent_indices)) {
    device_.UpdateBuffer(p.ui_vertices, std::as_bytes(std::span(ui.vertices())));
    device_.UpdateBuffer(p.ui_indices, std::as_bytes(std::span(ui.indices())));
    p.ui_sent_vertices = ui.vertices();
    p.ui_sent_indices = ui.indices();
    stats_.vertex_upload_bytes += static_cast<int64_t>(ui.vertices().size() * sizeof(detail::UiBatchVertex) +
                                                       ui.indices().size() * sizeof(uint32_t));
  }
}

void SceneRenderer::DrawUiPass(const detail::UiPass& pass, const Mat4& view_projection) {
  if (pass.batch_count == 0) return;
  // The UI is drawn in order on top of what is there: no depth, no culling (a mirrored canvas
  // still shows), straight alpha.
  state_->SetBlend(BlendMode::Alpha);
  state_->SetDepth(false, false);
  state_->SetCull(CullMode::None);
  DrawUiBatches(pass, view_projection);
}

void SceneRenderer::DrawUiBatches(const detail::UiPass& pass, const Mat4& view_projection) {
  if (pass.batch_count == 0) return;
  detail::RendererPrograms& p = *programs_;
  const Program* current = nullptr;
  const auto& batches = ui_->batches();
  for (size_t b = pass.first_batch; b < pass.first_batch + pass.batch_count; ++b) {
    const detail::UiBatch& batch = batches[b];
    const Program& program = p.UiFor(batch.texture_count);
    if (!program.Valid()) continue;
    if (&program != current) {
      current = &program;
      state_->UseProgram(program);
      program.SetMat4(kUniformViewProjection, view_projection);
    }
    for (int i = 0; i < batch.texture_count; ++i) state_->BindTexture(batch.textures[static_cast<size_t>(i)], i);
    Draw(p.ui_va, static_cast<int>(batch.first_index), static_cast<int>(batch.index_count));
    ++stats_.ui_draw_calls;
  }
}

// ---- Reading back -------------------------------------------------------------------------------

Image SceneRenderer::ReadScreenRgb(World& world) {
  if (detached_) return {};
  const int width = world.input().screenWidth(), height = world.input().screenHeight();
  if (width <= 0 || height <= 0 || !target_.BindScreen(width, height)) return {};
  state_->ForgetAll();
  return device_.ReadPixelsRgb({0, 0, width, height});
}

// ---- The system ---------------------------------------------------------------------------------

void SceneRenderSystem::Run(FramePhase, World& world) { renderer_->Render(world); }

Image SceneRenderSystem::ReadScreenRgb() { return renderer_->ReadScreenRgb(*world_); }

std::shared_ptr<SceneRenderer> InstallSceneRenderer(World& world, Device& device, ScreenTarget& target,
                                                    const SceneRendererDef& def) {
  auto renderer = std::make_shared<SceneRenderer>(device, target, def);
  world.AddSystem(std::make_unique<SceneRenderSystem>(world, renderer));
  if (FontSet* fonts = renderer->fonts()) {
    SetUiFontSet(fonts);
    g_fonts_lent_to_ui = fonts;
  }
  static const bool dump_section_added = [] {
    AddSectionDumper("renderer", [](World& w, JsonWriter& j) {
      auto* system = w.FindSystem<SceneRenderSystem>();
      if (!system || !system->renderer()) {
        j.Null();
        return;
      }
      const RenderStats& s = system->renderer()->lastFrameStats();
      j.BeginObject();
      j.Key("drawCalls").Int(s.draw_calls);
      j.Key("uiDrawCalls").Int(s.ui_draw_calls);
      j.Key("stateChanges").Int(s.StateChanges());
      j.Key("cameras").Int(s.cameras);
      j.Key("objectsDrawn").Int(s.objects_drawn);
      j.Key("objectsCulled").Int(s.objects_culled);
      j.EndObject();
    });
    return true;
  }();
  (void)dump_section_added;
  return renderer;
}

}  // namespace gz::gl
