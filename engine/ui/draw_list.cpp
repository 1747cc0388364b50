/*
 * Collects one layer's triangles and text in drawing order. Quads and fans append to shared vertex
 * and index arrays, and a command covers a run of those indices; text gets a command of its own
 * that points at a stored run.
 */
#include "engine/ui/draw_list.h"

namespace gz {

TextStyle UiTextRun::PixelStyle() const {
  TextStyle s;
  s.size = fontSize * pixelScale;
  s.style = fontStyle;
  const Vec2 f = AnchorFraction(alignment);
  // The cuts at 0.25 and 0.75 put a fraction of 0.5 in the centre band; the vertical fraction
  // grows upwards, so high values mean top.
  s.align = f.x < 0.25f ? TextAlign::Left : (f.x < 0.75f ? TextAlign::Center : TextAlign::Right);
  s.vertical_align = f.y > 0.75f
                         ? TextVerticalAlign::Top
                         : (f.y > 0.25f ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom);
  s.wrap_width = wrap ? rect.width * pixelScale : 0.0f;
  s.line_spacing = lineSpacing;
  return s;
}

void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  textRuns.clear();
}

UiDrawCommand& UiDrawList::TrianglesFor(const std::shared_ptr<Texture>& texture) {
  if (!commands.empty()) {
    // Only the last command may be extended, or drawing order would change: textures A, B, A make
    // three commands.
    UiDrawCommand& last = commands.back();
    if (last.kind == UiDrawKind::Triangles && last.texture == texture) return last;
  }
  UiDrawCommand c;
  c.kind = UiDrawKind::Triangles;
  c.texture = texture;
  c.firstIndex = static_cast<uint32_t>(indices.size());
  commands.push_back(std::move(c));
  return commands.back();
}

void UiDrawList::AddQuad(const std::array<Vec3, 4>& corners, Rect uv, Color color,
                         const std::shared_ptr<Texture>& texture) {
  // The reference stays valid because only vertices and indices grow after this, not commands.
  UiDrawCommand& cmd = TrianglesFor(texture);
  const auto base = static_cast<uint32_t>(vertices.size());
  const Vec2 uvs[4] = {{uv.x, uv.y},
                       {uv.x, uv.y + uv.height},
                       {uv.x + uv.width, uv.y + uv.height},
                       {uv.x + uv.width, uv.y}};
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[static_cast<size_t>(i)], uvs[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  cmd.indexCount += 6;
}

void UiDrawList::AddFan(const UiVertex& center, const std::vector<UiVertex>& rim,
                        const std::shared_ptr<Texture>& texture) {
  if (rim.size() < 2) return;
  UiDrawCommand& cmd = TrianglesFor(texture);
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(center);
  vertices.insert(vertices.end(), rim.begin(), rim.end());
  // The fan is not closed: 5 rim points give 4 triangles, so a full circle must repeat its first
  // point at the end.
  for (uint32_t i = 0; i + 1 < rim.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + 1 + i);
    indices.push_back(base + 2 + i);
    cmd.indexCount += 3;
  }
}

void UiDrawList::AddText(UiTextRun run) {
  if (run.text.empty()) return;
  UiDrawCommand c;
  c.kind = UiDrawKind::Text;
  // The index is taken before the push, so it names the run about to be stored.
  c.textRun = static_cast<int>(textRuns.size());
  textRuns.push_back(std::move(run));
  commands.push_back(std::move(c));
}

}  // namespace gz
