#pragma once
// The GPU copies of what the scene holds on the CPU: meshes, the poses of skinned meshes,
// textures (paint canvases among them) and the glyph atlas's pages. Each copy remembers the
// version it was made from, so only what changed goes up:
//   - a mesh once per version (positions, normals, texture coordinates, colours, indices);
//   - a skinned renderer's positions and normals when its pose version moves (the rest of its
//     vertex data is the mesh's, shared by every renderer of that mesh);
//   - a texture by its dirty rectangle, whole on first sight or after a change of size;
//   - an atlas page by its dirty rectangle, whole when it grew.
// Entries hold weak links to their sources: a destroyed mesh or texture loses its copy at the
// next sweep, and a copy unused for a while is dropped (it is rebuilt from the CPU copy if needed).
//
// Release() drops every GL object (or forgets them, when the context is already gone); the next
// frame uploads everything again from the CPU copies.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/detail/icon_atlas.h"
#include "engine/backend/gl/detail/state_cache.h"
#include "engine/backend/gl/gl_device.h"
#include "engine/backend/gl/render_stats.h"
#include "engine/core/ref.h"
#include "engine/media/mesh.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/media/texture.h"
#include "engine/text/glyph_atlas.h"

namespace gz::gl::detail {

// What a draw needs of a mesh: its vertex array and the ranges of its sub-meshes.
struct GpuGeometry {
  const VertexArray* va = nullptr;
  const std::vector<SubMesh>* sub_meshes = nullptr;
  bool Valid() const { return va && va->Valid(); }
};

class GpuCache {
 public:
  GpuCache(Device& device, StateCache& state) : device_(device), state_(state) {}

  void SetStats(RenderStats* stats) { stats_ = stats; }
  void BeginFrame(int64_t frame) {
    frame_ = frame;
    icons_.BeginFrame();
  }

  // ---- Geometry ------------------------------------------------------------------------
  GpuGeometry MeshFor(const std::shared_ptr<Mesh>& mesh);
  // The renderer's posed vertices over its mesh's shared data; the mesh itself before the first pose.
  GpuGeometry PoseFor(SkinnedMeshRenderer& renderer);

  // ---- Textures ------------------------------------------------------------------------
  // The GL texture showing `texture` as of now; the white texture for null.
  GLuint TextureFor(const std::shared_ptr<gz::Texture>& texture);
  GLuint WhiteTexture();
  // A soft round dot: what particles show without a texture of their own.
  GLuint ParticleTexture();
  // The atlas's pages brought up to date (call once all of a frame's text is laid out).
  void SyncAtlas(GlyphAtlas& atlas);
  GLuint AtlasPage(int page) const;
  // A small UI picture's place in the shared icon pages (icon_atlas.h); false when it keeps a
  // texture of its own.
  bool IconFor(const std::shared_ptr<gz::Texture>& texture, IconPlace& out);
  int IconPageCount() const { return icons_.PageCount(); }

  // ---- Lifetime ------------------------------------------------------------------------
  // Drops copies whose source is gone or that were not used for `unused_frames` frames.
  void Sweep(int64_t unused_frames = 300);
  // Drops every GL object; `context_lost`: their names died with the context, only forget them.
  void Release(bool context_lost);
  int MeshCount() const { return static_cast<int>(meshes_.size()); }
  int PoseCount() const { return static_cast<int>(poses_.size()); }
  int TextureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    uint64_t generation = 0;  // bumped per upload, so poses know to re-link
    Buffer positions_normals, uv_colors, indices;
    VertexArray va;
    std::vector<SubMesh> sub_meshes;
    int64_t last_used = 0;
  };
  struct GpuPose {
    Ref<SkinnedMeshRenderer> owner;
    const Mesh* mesh = nullptr;
    uint64_t mesh_generation = 0;
    uint64_t pose_version = 0;
    Buffer positions_normals;
    VertexArray va;
    int64_t last_used = 0;
  };
  struct GpuTexture {
    std::weak_ptr<gz::Texture> source;
    uint64_t version = 0;
    TextureDef def;
    gl::Texture gl;
    int64_t last_used = 0;
  };
  struct GpuAtlasPage {
    gl::Texture gl;
  };

  GpuMesh* UploadMesh(const std::shared_ptr<Mesh>& mesh);
  void Upload(gl::Texture& gl_texture, const gz::Texture& source, const PixelRect& rect, bool whole);
  template <class Entry>
  static void Abandon(Entry& e);

  Device& device_;
  StateCache& state_;
  RenderStats* stats_ = nullptr;
  int64_t frame_ = 0;
  uint64_t next_generation_ = 1;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const SkinnedMeshRenderer*, GpuPose> poses_;
  std::unordered_map<const gz::Texture*, GpuTexture> textures_;
  std::vector<GpuAtlasPage> atlas_pages_;
  int atlas_clear_count_ = -1;
  gl::Texture white_, particle_;
  IconAtlas icons_{device_};
  std::vector<std::byte> scratch_;
};

}  // namespace gz::gl::detail
