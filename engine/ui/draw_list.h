#pragma once
// UiDrawList: what one canvas (or the immediate-mode window layer) draws this frame, in drawing
// order, ready for the renderer to batch. Nothing here talks to GL.
//
// Geometry is resolved: every image arrives as triangles (a sliced panel as its nine quads, a
// filled image already clipped) with positions in the list's space, texture coordinates and
// straight (not premultiplied) colours that already carry the canvas-group alpha. Consecutive
// triangles that use the same texture share one command. Text arrives as runs the renderer lays
// out with its glyph atlas, inside a rectangle of the element's own space and a matrix from that
// space to the list's space.
//
// Spaces: a canvas drawn by a camera lists world positions (draw them with that camera's
// view-projection); a canvas without a camera, and the immediate-mode layer, list screen pixels
// (origin bottom-left, z = 0).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/text/font_set.h"
#include "engine/ui/text_anchor.h"

namespace gz {

class Camera;
class Texture;

struct UiVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

struct UiTextRun {
  std::string text;  // UTF-8
  FontStyle fontStyle = FontStyle::Regular;
  float fontSize = 14.0f;  // pixels per em in the element's own units
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rectangle's width
  float lineSpacing = 1.0f;
  Rect rect;                // the box in the element's own space
  Mat4 toList;              // element space to the list's space
  float pixelScale = 1.0f;  // screen pixels per element unit, so glyphs rasterise crisply

  // The layout style in screen pixels: lay out in rect * pixelScale, then scale the glyph quads
  // by 1 / pixelScale and place them with toList.
  TextStyle PixelStyle() const;
};

enum class UiDrawKind : uint8_t { Triangles, Text };

struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Triangles;
  std::shared_ptr<Texture> texture;  // Triangles: null draws plain colour
  uint32_t firstIndex = 0;           // Triangles: into indices
  uint32_t indexCount = 0;
  int textRun = -1;  // Text: into textRuns
};

class UiDrawList {
 public:
  enum class Space { ScreenPixels, World };

  Space space = Space::ScreenPixels;
  const Camera* camera = nullptr;  // World space: the camera that draws the list
  int sortingOrder = 0;

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  std::vector<UiTextRun> textRuns;

  void Clear();
  bool empty() const { return commands.empty(); }

  // ---- Building ----------------------------------------------------------------------------
  // A quad from corners bottom-left, top-left, top-right, bottom-right, with the texture rectangle
  // mapped the same way round.
  void AddQuad(const std::array<Vec3, 4>& corners, Rect uv, Color color,
               const std::shared_ptr<Texture>& texture);
  // A convex fan: `center` joined to each consecutive pair of `rim` points.
  void AddFan(const UiVertex& center, const std::vector<UiVertex>& rim,
              const std::shared_ptr<Texture>& texture);
  void AddText(UiTextRun run);

 private:
  // The command new triangles with this texture go into (a new one unless the last matches).
  UiDrawCommand& TrianglesFor(const std::shared_ptr<Texture>& texture);
};

}  // namespace gz
