#pragma once
// UI geometry gathered into as few draws as the textures allow. Images, sliced panels, raw images
// and text of a pass go into one vertex stream in drawing order; a batch is a run of triangles
// that together use at most eight textures (the glyph atlas page counts as one), so a screen of
// panels, icons and labels is a handful of draw calls while what is drawn later still lands on top.
//
// Text is laid out here from UiTextRuns (see ui/draw_list.h) with the renderer's glyph atlas;
// 3D text (TextMesh) uses the same vertices and is drawn with its object's matrix.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/inline_function.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/text/font_set.h"

namespace gz {
class UiDrawList;
struct UiTextRun;
}

namespace gz::gl::detail {

class TextLayoutCache;

struct UiBatchVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
  uint8_t slot_kind[2];  // texture slot 0–7, kind (shaders.h: kUiKind*)
  uint8_t pad[2];
  bool operator==(const UiBatchVertex&) const = default;
};

struct UiBatch {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  std::array<GLuint, 8> textures{};
  int texture_count = 0;
};

// A run of batches drawn with one projection: one camera's canvases, the pixel canvases, the
// immediate-mode window, or one 3D text.
struct UiPass {
  size_t first_batch = 0;
  size_t batch_count = 0;
};

// The texture a command draws with, and where its picture lies in it: uv' = offset + uv * scale
// (a picture packed into a shared page; the whole texture otherwise).
struct UiTextureRef {
  GLuint id = 0;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
};

class UiBatchBuilder {
 public:
  // Where textures come from: a media texture (null: white) to its GL texture, and atlas pages.
  // `in_unit_square`: every texture coordinate of the command lies in [0, 1], so a picture
  // packed with a border samples there as its own clamped texture would.
  using TextureLookup =
      std::function<UiTextureRef(const UiDrawList&, size_t command, bool in_unit_square)>;
  using AtlasLookup = std::function<GLuint(int page)>;

  void Clear();
  // Starts a pass; the batches added until the next BeginPass belong to it.
  void BeginPass();
  UiPass EndPass();

  // ---- Adding --------------------------------------------------------------------------
  // Lays out a list's text without adding anything: the first of a frame's two text passes.
  static void LayOutText(const UiDrawList& list, TextLayoutCache& layouts);
  // Every command of a draw list, in order (text only with layouts).
  void AddList(const UiDrawList& list, TextLayoutCache* layouts, const TextureLookup& texture_of,
               const AtlasLookup& atlas_page);
  // Layout pixels to the pass's space. Kept in place: a std::function of a label's few
  // captures would allocate every frame.
  using ToSpace = InlineFunction<Vec3(Vec2), 48>;
  // The glyph quads of a layout, each corner mapped from layout pixels by `to_space`.
  void AddGlyphs(const TextLayout& layout, Color color, const ToSpace& to_space,
                 const AtlasLookup& atlas_page);

  // ---- Results -------------------------------------------------------------------------
  const std::vector<UiBatchVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  // The slot of `texture` in the open batch, opening a new batch when eight are in use.
  int SlotFor(GLuint texture);
  void AddRun(const UiTextRun& run, TextLayoutCache& layouts, const AtlasLookup& atlas_page);

  std::vector<UiBatchVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  size_t pass_first_batch_ = 0;
  bool batch_open_ = false;
};

// Screen pixels (origin bottom-left) to GL clip space.
Mat4 PixelProjection(int width, int height);

}  // namespace gz::gl::detail
