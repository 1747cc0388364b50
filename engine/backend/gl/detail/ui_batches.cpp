/*
 * Turns draw-list commands and glyph quads into one vertex and index stream, cut into batches that
 * each use a limited set of textures. BeginPass and EndPass bracket the adding calls, and the pass
 * returned is a range of batches. Both adding paths first ask SlotFor for a texture slot, which
 * may open a batch at the current end of the indices, and only then append vertices and indices.
 * LayOutText runs over the lists beforehand, so the atlas has stopped growing when texture
 * coordinates are copied.
 */
#include "engine/backend/gl/detail/ui_batches.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/detail/text_layouts.h"
#include "engine/backend/gl/shaders.h"
#include "engine/ui/draw_list.h"

namespace gz::gl::detail {

namespace {

// Rounds to the nearest step: 0.5 becomes 128, and anything below about 0.00196 becomes 0, which
// is what the alpha tests below take as clear.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

UiBatchVertex MakeVertex(Vec3 p, Vec2 uv, Color c, int slot, int kind) {
  UiBatchVertex v{};
  v.position[0] = p.x;
  v.position[1] = p.y;
  v.position[2] = p.z;
  v.uv[0] = uv.x;
  v.uv[1] = uv.y;
  v.color[0] = ToByte(c.r);
  v.color[1] = ToByte(c.g);
  v.color[2] = ToByte(c.b);
  v.color[3] = ToByte(c.a);
  v.slot_kind[0] = static_cast<uint8_t>(slot);
  v.slot_kind[1] = static_cast<uint8_t>(kind);
  return v;
}

}  // namespace

// Scales, then shifts: at width 800, x = 400 gives 400 * 2 / 800 - 1 = 0, the middle of clip
// space. A size below 1 counts as 1, which avoids a division by zero.
Mat4 PixelProjection(int width, int height) {
  Mat4 m;
  m.m[0][0] = 2.0f / static_cast<float>(std::max(width, 1));
  m.m[1][1] = 2.0f / static_cast<float>(std::max(height, 1));
  m.m[2][2] = 0.0f;  // UI in pixels is flat: depth never clips it
  m.m[3][0] = -1.0f;
  m.m[3][1] = -1.0f;
  return m;
}

void UiBatchBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  pass_first_batch_ = 0;
  batch_open_ = false;
}

// Closing the open batch keeps two passes from sharing one, since each pass is drawn with its own
// projection.
void UiBatchBuilder::BeginPass() {
  pass_first_batch_ = batches_.size();
  batch_open_ = false;
}

UiPass UiBatchBuilder::EndPass() {
  batch_open_ = false;
  // A batch opened for a texture that then drew nothing is dropped.
  while (batches_.size() > pass_first_batch_ && batches_.back().index_count == 0) batches_.pop_back();
  return {pass_first_batch_, batches_.size() - pass_first_batch_};
}

// A slot has meaning only within its batch and is written into the vertices, so they must be added
// before the next call that could open another batch. With eight textures in use, a ninth opens a
// new batch and gets slot 0.
int UiBatchBuilder::SlotFor(GLuint texture) {
  if (batch_open_) {
    UiBatch& b = batches_.back();
    for (int i = 0; i < b.texture_count; ++i)
      if (b.textures[static_cast<size_t>(i)] == texture) return i;
    if (b.texture_count < kUiBatchTextureSlots) {
      b.textures[static_cast<size_t>(b.texture_count)] = texture;
      return b.texture_count++;
    }
  }
  UiBatch b;
  b.first_index = static_cast<uint32_t>(indices_.size());
  b.textures[0] = texture;
  b.texture_count = 1;
  batches_.push_back(b);
  batch_open_ = true;
  return 0;
}

void UiBatchBuilder::AddList(const UiDrawList& list, TextLayoutCache* layouts, const TextureLookup& texture_of,
                             const AtlasLookup& atlas_page) {
  for (size_t c = 0; c < list.commands.size(); ++c) {
    const UiDrawCommand& cmd = list.commands[c];
    if (cmd.kind == UiDrawKind::Text) {
      if (layouts && cmd.textRun >= 0 && static_cast<size_t>(cmd.textRun) < list.textRuns.size())
        AddRun(list.textRuns[static_cast<size_t>(cmd.textRun)], *layouts, atlas_page);
      continue;
    }
    if (cmd.indexCount == 0) continue;
    const uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount, static_cast<uint32_t>(list.indices.size()));
    if (cmd.firstIndex >= end) continue;
    // The vertices a command uses are its own contiguous run (each quad or fan adds its own).
    uint32_t lo = UINT32_MAX, hi = 0;
    for (uint32_t i = cmd.firstIndex; i < end; ++i) {
      lo = std::min(lo, list.indices[i]);
      hi = std::max(hi, list.indices[i]);
    }
    if (hi >= list.vertices.size()) continue;
    // The UI blends by straight alpha, and every kind's alpha is the vertex colour's times the
    // texel's: a command whose vertices are all clear (a faded-out panel) changes no pixel.
    bool visible = false, in_unit_square = true;
    for (uint32_t v = lo; v <= hi; ++v) {
      const UiVertex& src = list.vertices[v];
      visible = visible || ToByte(src.color.a) > 0;
      in_unit_square = in_unit_square && src.uv.x >= 0.0f && src.uv.x <= 1.0f && src.uv.y >= 0.0f &&
                       src.uv.y <= 1.0f;
    }
    if (!visible) continue;
    const UiTextureRef texture = texture_of(list, c, in_unit_square);
    // Must come before the indices are appended: a new batch takes the current index count as its
    // start.
    const int slot = SlotFor(texture.id);
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (uint32_t v = lo; v <= hi; ++v) {
      const UiVertex& src = list.vertices[v];
      const Vec2 uv{texture.offset.x + src.uv.x * texture.scale.x,
                    texture.offset.y + src.uv.y * texture.scale.y};
      vertices_.push_back(MakeVertex(src.position, uv, src.color, slot, kUiKindImage));
    }
    // Indices move from the list's numbering to the stream's: with lo = 8 and base = 20, index 10
    // becomes 22.
    for (uint32_t i = cmd.firstIndex; i < end; ++i) indices_.push_back(base + (list.indices[i] - lo));
    batches_.back().index_count += end - cmd.firstIndex;
  }
}

// Box and style have to be computed exactly as in AddRun, because both are part of the cache key;
// a difference would make the second pass lay the text out anew.
void UiBatchBuilder::LayOutText(const UiDrawList& list, TextLayoutCache& layouts) {
  for (const UiTextRun& run : list.textRuns) {
    const float ps = run.pixelScale > 0.0f ? run.pixelScale : 1.0f;
    layouts.Get(run.text, run.rect.Size() * ps, run.PixelStyle());
  }
}

void UiBatchBuilder::AddRun(const UiTextRun& run, TextLayoutCache& layouts, const AtlasLookup& atlas_page) {
  if (ToByte(run.color.a) == 0) return;  // clear text changes no pixel, as above
  const float ps = run.pixelScale > 0.0f ? run.pixelScale : 1.0f;
  const TextLayout& layout = layouts.Get(run.text, run.rect.Size() * ps, run.PixelStyle());
  const Vec2 origin = run.rect.Min();
  const Mat4& to_list = run.toList;
  // Layout pixels are divided by the scale again: at pixelScale 2 a rect 100 wide is laid out 200
  // wide, and a glyph at 150 lands 75 from the rect's minimum.
  AddGlyphs(layout, run.color, [&](Vec2 p) { return to_list.MultiplyPoint3x4(Vec3(origin.x + p.x / ps, origin.y + p.y / ps, 0)); },
            atlas_page);
}

void UiBatchBuilder::AddGlyphs(const TextLayout& layout, Color color, const ToSpace& to_space,
                               const AtlasLookup& atlas_page) {
  for (const GlyphQuad& q : layout.quads) {
    const GLuint page = atlas_page(q.page);
    // A page without a texture loses only its own glyphs; the rest of the text is still drawn.
    if (!page) continue;
    const int slot = SlotFor(page);
    const int kind = q.color ? kUiKindColorGlyph : kUiKindMaskGlyph;
    const Vec2 lo = q.screen.Min(), hi = q.screen.Max(), uv0 = q.uv.Min(), uv1 = q.uv.Max();
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(MakeVertex(to_space(lo), uv0, color, slot, kind));
    vertices_.push_back(MakeVertex(to_space({hi.x, lo.y}), {uv1.x, uv0.y}, color, slot, kind));
    vertices_.push_back(MakeVertex(to_space(hi), uv1, color, slot, kind));
    vertices_.push_back(MakeVertex(to_space({lo.x, hi.y}), {uv0.x, uv1.y}, color, slot, kind));
    // The corners go round the quad from lo, so both triangles share the diagonal from lo to hi.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    batches_.back().index_count += 6;
  }
}

}  // namespace gz::gl::detail
