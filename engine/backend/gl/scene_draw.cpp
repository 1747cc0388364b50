// The camera passes of the scene renderer: what each camera sees, in which order, and how each
// renderer is drawn (meshes, skinned meshes, particles, 3D text).

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/detail/frame_draw.h"
#include "engine/backend/gl/detail/gpu_cache.h"
#include "engine/backend/gl/detail/programs.h"
#include "engine/backend/gl/detail/state_cache.h"
#include "engine/backend/gl/scene_renderer.h"
#include "engine/backend/gl/shaders.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer_registry.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/media/text_mesh.h"

namespace gz::gl {

namespace {

using detail::DrawItem;
using detail::ItemKind;

// True when the box is wholly outside one of the six clip planes. A box of zero size at the
// origin is what a mesh reports before its bounds were computed: never culled.
bool OutsideView(const Mat4& view_projection, const Bounds& b) {
  if (b.extents == Vec3{} && b.center == Vec3{}) return false;
  Vec4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = b.center + Vec3((i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                   (i & 4) ? b.extents.z : -b.extents.z);
    corners[i] = view_projection * Vec4(p.x, p.y, p.z, 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      bool all_out = true;
      for (const Vec4& c : corners) {
        const float v = axis == 0 ? c.x : (axis == 1 ? c.y : c.z);
        if (sign * v <= c.w) {
          all_out = false;
          break;
        }
      }
      if (all_out) return true;
    }
  }
  return false;
}

BlendMode BlendFor(const Material& m) {
  switch (m.shader()) {
    case ShaderKind::Additive: return BlendMode::Additive;
    case ShaderKind::TintedTransparent:
    case ShaderKind::Particle:
    case ShaderKind::UI:
    case ShaderKind::Text: return BlendMode::Alpha;
    case ShaderKind::ToonLit:
    case ShaderKind::Unlit: return m.IsTransparent() ? BlendMode::Alpha : BlendMode::Opaque;
  }
  return BlendMode::Opaque;
}

bool DrawsTransparent(const Material& m) { return m.IsTransparent() || BlendFor(m) != BlendMode::Opaque; }

// A tinted surface whose tint has no opacity changes no pixel: its alpha is the tint's times the
// texture's and the vertex colour's, its blend keeps what is behind at zero alpha (added or
// mixed), and it writes no depth. The mouth's masks wait like this most of the time.
bool LeavesEveryPixel(const Material& m) {
  const ShaderKind k = m.shader();
  if (k != ShaderKind::TintedTransparent && k != ShaderKind::Additive && k != ShaderKind::Particle) return false;
  return m.HasColor(kPropTintColor) && m.GetColor(kPropTintColor).a <= 0.0f;
}

// Inverse transpose of the upper 3 × 3, column-major: normals stay perpendicular under
// non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  const Mat4 inv = model.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(c, r);
}

float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Defaults for the properties a shader reads, so a material that leaves one out does not inherit
// the last material's value (uniforms live in the program, not the material).
struct ColorDefault {
  std::string_view name;
  Color value;
};
struct FloatDefault {
  std::string_view name;
  float value;
};
constexpr ColorDefault kColorDefaults[] = {
    {kPropColor, Color::White()},
    {kPropTintColor, Color(0.5f, 0.5f, 0.5f, 0.5f)},
    {kPropShadowColor, ToonDefaults::kShadowColor},
    {kPropRimColor, ToonDefaults::kRimColor},
};
constexpr FloatDefault kFloatDefaults[] = {
    {kPropToonThreshold, ToonDefaults::kThreshold},
    {kPropToonSoftness, ToonDefaults::kSoftness},
    {kPropRimWidth, ToonDefaults::kRimWidth},
};

}  // namespace

void SceneRenderer::DrawCamera(World& world, Camera& camera, detail::FrameDraw& frame, size_t camera_index) {
  const Rect r = camera.pixelRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, frame.width);
  const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, frame.height);
  const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, frame.width);
  const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, frame.height);
  const PixelRect viewport{x0, y0, x1 - x0, y1 - y0};
  if (viewport.IsEmpty()) return;
  ++stats_.cameras;
  ++pass_serial_;
  state_->SetViewport(viewport);

  // The clear stays inside the camera's rectangle, so a small camera leaves the rest alone.
  if (camera.clearFlags != CameraClear::Nothing) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    if (camera.clearFlags == CameraClear::Color) {
      device_.Clear(camera.backgroundColor, true);
    } else {
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    state_->NoteDepthWriteOn();
    glDisable(GL_SCISSOR_TEST);
  }

  const Mat4 view_projection = camera.viewProjectionMatrix();
  GatherItems(world, camera, view_projection, frame);
  for (const DrawItem& item : frame.opaque) DrawSceneItem(item, camera, view_projection);
  for (const DrawItem& item : frame.transparent) DrawSceneItem(item, camera, view_projection);

  if (camera_index < frame.camera_ui.size()) DrawUiPass(frame.camera_ui[camera_index], view_projection);
}

void SceneRenderer::GatherItems(World& world, const Camera& camera, const Mat4& view_projection,
                                detail::FrameDraw& frame) {
  frame.opaque.clear();
  frame.transparent.clear();
  RendererRegistry* registry = world.FindSystem<RendererRegistry>();
  if (!registry) return;
  detail::RendererPrograms& p = *programs_;
  p.particle_scratch.clear();
  const Mat4 view = camera.worldToCameraMatrix();
  uint64_t order = 0;

  for (Renderer* r : registry->renderers()) {
    if (!r->IsAlive() || !r->IsVisible()) continue;
    const RendererKind kind = r->kind();
    if (kind == RendererKind::Particles && static_cast<ParticleSystem*>(r)->particleCount() == 0) continue;
    const detail::UiPass* text_pass = kind == RendererKind::Text ? frame.Text(static_cast<TextMesh*>(r)) : nullptr;
    if (kind == RendererKind::Text && !text_pass) continue;
    const Bounds world_bounds = r->worldBounds();
    if (!camera.Sees(r->layer()) || OutsideView(view_projection, world_bounds)) {
      ++stats_.objects_culled;
      continue;
    }
    DrawItem item;
    item.renderer = r;
    item.sorting_order = r->sortingOrder;
    item.depth = view.MultiplyPoint3x4(world_bounds.center).z;
    item.model = r->drawMatrix();

    if (kind == RendererKind::Mesh || kind == RendererKind::SkinnedMesh) {
      detail::GpuGeometry geometry;
      if (kind == RendererKind::Mesh) {
        geometry = gpu_->MeshFor(static_cast<MeshRenderer*>(r)->sharedMesh());
      } else {
        geometry = gpu_->PoseFor(*static_cast<SkinnedMeshRenderer*>(r));
      }
      if (!geometry.Valid()) continue;
      item.kind = ItemKind::Mesh;
      item.geometry = geometry;
      const auto& materials = r->sharedMaterials();
      const auto& subs = *geometry.sub_meshes;
      for (size_t s = 0; s < subs.size(); ++s) {
        const Material* m = materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
        if (!m) m = &p.default_mesh;
        if (LeavesEveryPixel(*m)) continue;
        item.material = m;
        item.queue = m->renderQueue();
        item.range = subs[s];
        item.order = order++;
        (DrawsTransparent(*m) ? frame.transparent : frame.opaque).push_back(item);
      }
      ++stats_.objects_drawn;
      continue;
    }

    if (kind == RendererKind::Particles) {
      const auto& system = *static_cast<ParticleSystem*>(r);
      const Material* m = r->sharedMaterial().get();
      item.kind = ItemKind::Particles;
      item.material = m ? m : &p.default_particles;
      item.queue = item.material->renderQueue();
      item.first_quad = static_cast<uint32_t>(p.particle_scratch.size() / 4);
      for (const Particle& particle : system.particles()) {
        const uint8_t c[4] = {ToByte(particle.color.r), ToByte(particle.color.g), ToByte(particle.color.b),
                              ToByte(particle.color.a)};
        for (int corner = 0; corner < 4; ++corner) {
          detail::ParticleVertex v{};
          v.position[0] = particle.position.x;
          v.position[1] = particle.position.y;
          v.position[2] = particle.position.z;
          v.size_rotation[0] = particle.size;
          v.corner[0] = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
          v.corner[1] = corner >= 2 ? 1.0f : 0.0f;
          std::copy(c, c + 4, v.color);
          p.particle_scratch.push_back(v);
        }
      }
      item.quad_count = static_cast<uint32_t>(system.particles().size());
    } else {
      item.kind = ItemKind::Text;
      item.material = nullptr;
      item.queue = RenderQueue::Transparent;
      item.text = *text_pass;
    }
    item.order = order++;
    frame.transparent.push_back(item);
    ++stats_.objects_drawn;
  }

  // Opaque front to back (what is near hides what is far before it is shaded); transparent back
  // to front (what is far is blended first). Equal keys keep the order renderers were made in:
  // the gathering order is the last key, so std::sort gives the stable result without the heap
  // buffer std::stable_sort takes.
  std::sort(frame.opaque.begin(), frame.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  std::sort(frame.transparent.begin(), frame.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });

  // This pass's particles go up in one piece, with enough quads of indices for them all.
  if (!p.particle_scratch.empty()) {
    const auto quads = static_cast<uint32_t>(p.particle_scratch.size() / 4);
    if (quads > p.particle_quad_capacity) {
      uint32_t capacity = std::max<uint32_t>(p.particle_quad_capacity * 2, 256);
      while (capacity < quads) capacity *= 2;
      std::vector<uint32_t> indices;
      indices.reserve(static_cast<size_t>(capacity) * 6);
      for (uint32_t q = 0; q < capacity; ++q)
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
      device_.UpdateBuffer(p.particle_indices, std::as_bytes(std::span(indices)));
      p.particle_quad_capacity = capacity;
    }
    device_.UpdateBuffer(p.particle_vertices, std::as_bytes(std::span(p.particle_scratch)));
    stats_.vertex_upload_bytes += static_cast<int64_t>(p.particle_scratch.size() * sizeof(detail::ParticleVertex));
  }
}

void SceneRenderer::SendPassUniforms(const Program& program, const Camera& camera, const Mat4& view_projection) {
  detail::RendererPrograms::Sent& sent = programs_->sent[program.Id()];
  if (sent.pass == pass_serial_) return;
  sent.pass = pass_serial_;
  const Transform& t = camera.transform();
  program.SetMat4(kUniformViewProjection, view_projection);
  program.SetVec3(kUniformCameraPosition, t.position());
  program.SetVec3(kUniformCameraRight, t.right());
  program.SetVec3(kUniformCameraUp, t.up());
  const Vec3 d = light.direction.SqrLength() > 0 ? light.direction.Normalized() : Vec3{0, -1, 0};
  program.SetVec3(kUniformLightDirection, d);
  program.SetVec3(kUniformLightColor, {light.color.r, light.color.g, light.color.b});
  program.SetVec3(kUniformAmbientColor, {light.ambient.r, light.ambient.g, light.ambient.b});
}

void SceneRenderer::SendMaterial(const Program& program, const Material& m) {
  detail::RendererPrograms::Sent& sent = programs_->sent[program.Id()];
  if (sent.material == &m && sent.material_version == m.version()) return;
  sent.material = &m;
  sent.material_version = m.version();
  ++stats_.material_binds;
  for (const ColorDefault& d : kColorDefaults)
    if (!m.HasColor(d.name)) program.SetColor(d.name, d.value);
  for (const FloatDefault& d : kFloatDefaults)
    if (!m.HasFloat(d.name)) program.SetFloat(d.name, d.value);
  // Every property the program reads by that name, custom ones included.
  // Every property the program reads by that name, custom ones included, converted to the
  // uniform's type (a material's int may feed a float uniform); a mismatched kind is skipped,
  // since a wrong-typed glUniform call would fail.
  for (const auto& [name, c] : m.colors()) {
    const GLenum type = program.UniformType(name);
    if (type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4) program.SetColor(name, c);
  }
  const auto send_number = [&](const std::string& name, float value) {
    const GLenum type = program.UniformType(name);
    if (type == GL_FLOAT) program.SetFloat(name, value);
    else if (type == GL_INT || type == GL_BOOL) program.SetInt(name, static_cast<int>(std::lround(value)));
  };
  for (const auto& [name, f] : m.floats()) send_number(name, f);
  for (const auto& [name, i] : m.ints()) send_number(name, static_cast<float>(i));
  const Vec2 scale = m.GetTextureScale(kPropMainTex), offset = m.GetTextureOffset(kPropMainTex);
  program.SetVec4(kPropMainTexSt, {scale.x, scale.y, offset.x, offset.y});
}

void SceneRenderer::DrawSceneItem(const DrawItem& item, const Camera& camera, const Mat4& view_projection) {
  detail::RendererPrograms& p = *programs_;
  if (item.kind == ItemKind::Text) {
    state_->SetBlend(BlendMode::Alpha);
    state_->SetDepth(true, false);
    state_->SetCull(CullMode::None);
    DrawUiBatches(item.text, view_projection * item.model);
    return;
  }

  const Material& m = *item.material;
  const BlendMode blend = BlendFor(m);
  const bool transparent = DrawsTransparent(m);
  state_->SetBlend(item.kind == ItemKind::Particles && blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
  state_->SetDepth(true, !transparent && item.kind == ItemKind::Mesh);

  if (item.kind == ItemKind::Particles) {
    state_->SetCull(CullMode::None);
    const Program& particles = p.Get(detail::RendererPrograms::kParticles);
    if (!particles.Valid()) return;
    state_->UseProgram(particles);
    SendPassUniforms(particles, camera, view_projection);
    SendMaterial(particles, m);
    const std::shared_ptr<gz::Texture> tex = m.mainTexture();
    state_->BindTexture(tex ? gpu_->TextureFor(tex) : gpu_->ParticleTexture(), 0);
    Draw(p.particle_va, static_cast<int>(item.first_quad * 6), static_cast<int>(item.quad_count * 6));
    return;
  }

  const std::shared_ptr<gz::Texture> texture = m.mainTexture();
  const int id = p.MeshProgram(m.shader(), texture != nullptr);
  const Program& program = p.Get(id);
  if (!program.Valid()) return;
  state_->SetCull(CullMode::Back);
  // A mirrored object (negative scale) turns its triangles' winding round.
  state_->SetFrontFaceClockwise(Determinant3(item.model) >= 0.0f);
  state_->UseProgram(program);
  SendPassUniforms(program, camera, view_projection);
  SendMaterial(program, m);
  // Untextured builds sample nothing; every other program reads unit 0 (white without a texture).
  if (detail::RendererPrograms::SamplesTexture(id))
    state_->BindTexture(gpu_->TextureFor(texture), 0);
  program.SetMat4(kUniformModel, item.model);
  float normal_matrix[9];
  NormalMatrix(item.model, normal_matrix);
  program.SetMat3(kUniformNormalMatrix, normal_matrix);
  Draw(*item.geometry.va, item.range.indexStart, item.range.indexCount);
}

}  // namespace gz::gl
