/*
 * Builds GL copies of meshes, skinned poses, textures and glyph pages on demand, and refreshes one
 * only when a version, size, sampling or dirty area shows it is out of date. Mesh, pose and
 * texture entries are keyed by the source's address, and since a freed address can be used again,
 * a hit also checks a weak link or owner. Vertices are packed in one shared scratch buffer, which
 * must be uploaded before the next fill. A pose borrows its mesh's colour and index buffers, and a
 * generation number ties the two. These lookups stamp entries with the current frame, which Sweep
 * reads.
 */
#include "engine/backend/gl/detail/gpu_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/gl/shaders.h"

namespace gz::gl::detail {

namespace {

// Positions and normals in one stream (what a pose rewrites), texture coordinates and colours in
// another (what only the mesh changes).
struct PositionNormal {
  float position[3];
  float normal[3];
};
struct UvColor {
  float uv[2];
  uint8_t color[4];
};

constexpr VertexAttribute kPositionNormalAttributes[] = {
    {kAttribPosition, 3, GL_FLOAT, offsetof(PositionNormal, position)},
    {kAttribNormal, 3, GL_FLOAT, offsetof(PositionNormal, normal)},
};
constexpr VertexAttribute kUvColorAttributes[] = {
    {kAttribUv, 2, GL_FLOAT, offsetof(UvColor, uv)},
    {kAttribColor, 4, GL_UNSIGNED_BYTE, offsetof(UvColor, color)},
};

// Clamps first, so out-of-range colours saturate instead of wrapping; 0.5 gives 127.5, which
// lround takes to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Overwrites `out` with one interleaved record per position. Normals count only if there is one
// for each position; otherwise every vertex gets (0, 0, -1), which also keeps the loop from
// reading past a short array.
void FillPositionNormals(std::span<const Vec3> positions, std::span<const Vec3> normals,
                         std::vector<std::byte>& out) {
  out.resize(positions.size() * sizeof(PositionNormal));
  auto* v = reinterpret_cast<PositionNormal*>(out.data());
  const bool has_normals = normals.size() == positions.size();
  for (size_t i = 0; i < positions.size(); ++i) {
    v[i].position[0] = positions[i].x;
    v[i].position[1] = positions[i].y;
    v[i].position[2] = positions[i].z;
    const Vec3 n = has_normals ? normals[i] : Vec3{0, 0, -1};
    v[i].normal[0] = n.x;
    v[i].normal[1] = n.y;
    v[i].normal[2] = n.z;
  }
}

TextureDef DefOf(const gz::Texture& t) {
  return {.linear = t.filterMode() == FilterMode::Bilinear, .mipmaps = false,
          .repeat = t.wrapMode() == WrapMode::Repeat};
}

// Compares every sampling field DefOf sets; a field added there must be compared here too, or a
// change to it would not rebuild the texture.
bool SameDef(const TextureDef& a, const TextureDef& b) {
  return a.linear == b.linear && a.mipmaps == b.mipmaps && a.repeat == b.repeat;
}

// White everywhere, with only alpha falling from the centre to the rim by a smoothstep: halfway
// out t is 0.5 and alpha 0.25 * 2 = 0.5, and the corners clamp to 0. `size` must be at least 2,
// since c is a divisor and is 0 for a size of 1.
Image SoftDot(int size) {
  Image img(size, size, PixelFormat::RGBA8);
  const float c = (size - 1) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
      const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
      img.SetPixel(x, y, Color(1, 1, 1, t * t * (3.0f - 2.0f * t)));
    }
  return img;
}

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------

GpuCache::GpuMesh* GpuCache::UploadMesh(const std::shared_ptr<Mesh>& mesh) {
  const Mesh& m = *mesh;
  GpuMesh& e = meshes_[&m];
  e.source = mesh;
  e.version = m.version();
  // A fresh number even for the same mesh: its buffers are replaced below, so poses whose vertex
  // arrays use the old ones must see a mismatch and link again.
  e.generation = next_generation_++;
  e.sub_meshes.clear();
  for (int i = 0; i < m.subMeshCount(); ++i) e.sub_meshes.push_back(m.subMesh(i));

  FillPositionNormals(m.vertices(), m.normals(), scratch_);
  e.positions_normals = device_.CreateVertexBuffer(scratch_);
  // Kept now because the scratch buffer is about to be resized for the second stream.
  const size_t pn_bytes = scratch_.size();

  const auto n = static_cast<size_t>(m.vertexCount());
  scratch_.resize(n * sizeof(UvColor));
  auto* uc = reinterpret_cast<UvColor*>(scratch_.data());
  // An array whose length differs from the vertex count is ignored as a whole: texture coordinates
  // become zero and colours white.
  const bool has_uv = m.uv().size() == n, has_colors = m.colors().size() == n;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 uv = has_uv ? m.uv()[i] : Vec2{};
    const Color c = has_colors ? m.colors()[i] : Color::White();
    uc[i] = {{uv.x, uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
  }
  e.uv_colors = device_.CreateVertexBuffer(scratch_);
  e.indices = device_.CreateIndexBuffer(std::span<const uint32_t>(m.triangles()));
  const VertexStream streams[] = {{&e.positions_normals, {sizeof(PositionNormal), kPositionNormalAttributes}},
                                  {&e.uv_colors, {sizeof(UvColor), kUvColorAttributes}}};
  e.va = device_.CreateVertexArray(streams, &e.indices, GL_UNSIGNED_INT);
  if (stats_) {
    ++stats_->mesh_uploads;
    stats_->vertex_upload_bytes += static_cast<int64_t>(pn_bytes + scratch_.size() + m.triangles().size() * 4);
  }
  return &e;
}

GpuGeometry GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return {};
  auto it = meshes_.find(mesh.get());
  GpuMesh* e = nullptr;
  // The weak link is compared as well as the version, because a new mesh at a freed one's address
  // could carry the same version number.
  if (it != meshes_.end() && it->second.source.lock() == mesh && it->second.version == mesh->version())
    e = &it->second;
  else
    e = UploadMesh(mesh);
  e->last_used = frame_;
  return {&e->va, &e->sub_meshes};
}

// Falls back to the unposed mesh when the pose is empty or its vertex count differs, since the
// pose is drawn with the mesh's indices and colours and has to match them vertex for vertex.
GpuGeometry GpuCache::PoseFor(SkinnedMeshRenderer& renderer) {
  const std::shared_ptr<Mesh>& mesh = renderer.sharedMesh();
  const PosedMesh& pose = renderer.posedMesh();
  if (!mesh || pose.IsEmpty() || pose.vertexCount() != mesh->vertexCount()) return MeshFor(mesh);
  // Must come before the pose is looked at: it refreshes the mesh's buffers and generation,
  // guarantees the entry that at() reads, and stamps the mesh as used in this frame along with its
  // pose.
  GpuGeometry shared = MeshFor(mesh);
  if (!shared.Valid()) return shared;
  GpuMesh& m = meshes_.at(mesh.get());

  GpuPose& p = poses_[&renderer];
  const bool same_owner = p.owner.Get() == &renderer;
  if (!same_owner || p.mesh != mesh.get() || p.mesh_generation != m.generation || !p.va.Valid()) {
    // A new renderer, or its mesh changed: a new position stream linked to the mesh's other data.
    p = GpuPose{};
    p.owner = Ref<SkinnedMeshRenderer>(&renderer);
    p.mesh = mesh.get();
    p.mesh_generation = m.generation;
  }
  // The vertex array is tested too, because a reset entry has pose_version 0 and would look
  // current to a pose whose version is also 0.
  if (p.pose_version != pose.version || !p.va.Valid()) {
    FillPositionNormals(pose.positions, pose.normals, scratch_);
    if (p.positions_normals.Valid()) {
      // The new data fits the existing buffer: a changed mesh would have reset the entry, and the
      // pose has as many vertices as the mesh. The vertex array keeps pointing at the same buffer.
      device_.UpdateBuffer(p.positions_normals, scratch_);
    } else {
      p.positions_normals = device_.CreateVertexBuffer(scratch_, BufferUsage::Dynamic);
      const VertexStream streams[] = {{&p.positions_normals, {sizeof(PositionNormal), kPositionNormalAttributes}},
                                      {&m.uv_colors, {sizeof(UvColor), kUvColorAttributes}}};
      p.va = device_.CreateVertexArray(streams, &m.indices, GL_UNSIGNED_INT);
    }
    p.pose_version = pose.version;
    if (stats_) {
      ++stats_->pose_uploads;
      stats_->vertex_upload_bytes += static_cast<int64_t>(scratch_.size());
    }
  }
  p.last_used = frame_;
  return {&p.va, &m.sub_meshes};
}

// ---- Textures ------------------------------------------------------------------------------

void GpuCache::Upload(gl::Texture& gl_texture, const gz::Texture& source, const PixelRect& rect, bool whole) {
  const Image& image = source.image();
  if (whole) {
    if (gl_texture.Valid()) device_.ReplaceTexture(gl_texture, image);
    else gl_texture = device_.CreateTexture(image, DefOf(source));
  } else {
    device_.UpdateTexture(gl_texture, image, rect);
  }
  state_.ForgetActiveTexture();
  if (stats_) {
    ++stats_->texture_uploads;
    // Clipped to the image so that only texels inside it are counted: a 10 x 10 rectangle hanging
    // half over the right edge of an RGBA8 image adds 5 * 10 * 4 = 200 bytes.
    const PixelRect r = whole ? image.Bounds() : PixelRect::Intersection(rect, image.Bounds());
    stats_->texture_upload_bytes += r.Area() * image.BytesPerPixel();
  }
}

GLuint GpuCache::TextureFor(const std::shared_ptr<gz::Texture>& texture) {
  if (!texture || texture->image().IsEmpty()) return WhiteTexture();
  gz::Texture& t = *texture;
  // Creates an empty entry on first sight; its empty weak link cannot equal the texture, so it
  // counts as fresh.
  GpuTexture& e = textures_[&t];
  const TextureDef def = DefOf(t);
  const bool fresh = e.source.lock() != texture || !e.gl.Valid() || !SameDef(e.def, def);
  if (fresh) {
    // First sight (or new sampling, which a texture object keeps for life): all of it.
    e = GpuTexture{};
    e.source = texture;
    e.def = def;
    Upload(e.gl, t, {}, true);
    e.version = t.version();
    t.ClearDirty();
  } else if (e.version != t.version()) {
    const bool resized = e.gl.Width() != t.width() || e.gl.Height() != t.height() || e.gl.Format() != t.format();
    // A version that moved with no dirty area and no new size uploads nothing and is only
    // recorded. The dirty rectangle has to be read before ClearDirty empties it.
    if (resized || t.IsDirty()) Upload(e.gl, t, t.dirtyRect(), resized);
    e.version = t.version();
    t.ClearDirty();
  }
  e.last_used = frame_;
  return e.gl.Id();
}

GLuint GpuCache::WhiteTexture() {
  if (!white_.Valid()) {
    white_ = device_.CreateTexture(Image(1, 1, PixelFormat::RGBA8, Color::White()), {.linear = false});
    // Creating a texture binds it, so the cached binding of the active unit no longer holds.
    state_.ForgetActiveTexture();
  }
  return white_.Id();
}

GLuint GpuCache::ParticleTexture() {
  if (!particle_.Valid()) {
    particle_ = device_.CreateTexture(SoftDot(64));
    state_.ForgetActiveTexture();
  }
  return particle_.Id();
}

void GpuCache::SyncAtlas(GlyphAtlas& atlas) {
  // A cleared atlas may hold other glyphs at the same page sizes, so the old textures are dropped
  // and every page goes up whole.
  if (atlas.ClearCount() != atlas_clear_count_) {
    atlas_pages_.clear();
    atlas_clear_count_ = atlas.ClearCount();
  }
  if (static_cast<int>(atlas_pages_.size()) < atlas.PageCount())
    atlas_pages_.resize(static_cast<size_t>(atlas.PageCount()));
  for (int i = 0; i < atlas.PageCount(); ++i) {
    const Image& page = atlas.Page(i);
    gl::Texture& gl_page = atlas_pages_[static_cast<size_t>(i)].gl;
    // A new or resized page goes up even if its dirty rectangle is empty.
    const bool whole = !gl_page.Valid() || gl_page.Width() != page.Width() || gl_page.Height() != page.Height();
    const PixelRect dirty = atlas.DirtyRect(i);
    if (!whole && dirty.IsEmpty()) continue;
    if (whole) {
      if (gl_page.Valid()) device_.ReplaceTexture(gl_page, page);
      else gl_page = device_.CreateTexture(page);
    } else {
      device_.UpdateTexture(gl_page, page, dirty);
    }
    state_.ForgetActiveTexture();
    atlas.ClearDirty(i);
    if (stats_) {
      ++stats_->texture_uploads;
      stats_->texture_upload_bytes += (whole ? page.Bounds() : dirty).Area() * page.BytesPerPixel();
    }
  }
}

// Place adds to these counters only when it sends pixels, and its bytes include the border: a 32 x
// 32 icon counts 36 * 36 * 4 = 5184.
bool GpuCache::IconFor(const std::shared_ptr<gz::Texture>& texture, IconPlace& out) {
  int uploads = 0;
  int64_t bytes = 0;
  const bool placed = icons_.Place(texture, out, &uploads, &bytes);
  if (uploads) state_.ForgetActiveTexture();
  if (stats_) {
    stats_->texture_uploads += uploads;
    stats_->texture_upload_bytes += bytes;
  }
  return placed;
}

// Gives 0 for a page SyncAtlas has not made yet, so sync before asking.
GLuint GpuCache::AtlasPage(int page) const {
  if (page < 0 || page >= static_cast<int>(atlas_pages_.size())) return 0;
  return atlas_pages_[static_cast<size_t>(page)].gl.Id();
}

// ---- Lifetime ------------------------------------------------------------------------------

void GpuCache::Sweep(int64_t unused_frames) {
  const auto stale = [&](int64_t last_used) { return frame_ - last_used > unused_frames; };
  std::erase_if(meshes_, [&](const auto& kv) { return kv.second.source.expired() || stale(kv.second.last_used); });
  std::erase_if(poses_, [&](const auto& kv) { return !kv.second.owner.Get() || stale(kv.second.last_used); });
  std::erase_if(textures_, [&](const auto& kv) { return kv.second.source.expired() || stale(kv.second.last_used); });
}

// One template serves every entry type: members a type lacks are dropped at compile time. A GL
// member with a new name needs its own line here, or its destructor would still act on a dead
// name.
template <class Entry>
void GpuCache::Abandon(Entry& e) {
  if constexpr (requires { e.positions_normals; }) e.positions_normals.Abandon();
  if constexpr (requires { e.uv_colors; }) e.uv_colors.Abandon();
  if constexpr (requires { e.indices; }) e.indices.Abandon();
  if constexpr (requires { e.va; }) e.va.Abandon();
  if constexpr (requires { e.gl; }) e.gl.Abandon();
}

void GpuCache::Release(bool context_lost) {
  if (context_lost) {
    // Has to happen before the clears below, whose destructors would otherwise delete names that
    // may belong to new objects in the next context.
    for (auto& [k, e] : meshes_) Abandon(e);
    for (auto& [k, e] : poses_) Abandon(e);
    for (auto& [k, e] : textures_) Abandon(e);
    for (GpuAtlasPage& p : atlas_pages_) Abandon(p);
    white_.Abandon();
    particle_.Abandon();
  }
  meshes_.clear();
  poses_.clear();
  textures_.clear();
  atlas_pages_.clear();
  icons_.Release(context_lost);
  white_ = gl::Texture();
  particle_ = gl::Texture();
  // Any cached binding may name an object that was just dropped, so the next switches must all be
  // sent.
  state_.ForgetAll();
}

}  // namespace gz::gl::detail
