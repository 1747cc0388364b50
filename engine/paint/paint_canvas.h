#pragma once
// The CPU side of texture painting: an RGBA canvas (the texture a paintable mesh shows), the
// picture it started from, and brush stamps at texture coordinates. Texture coordinates have their
// origin at the bottom-left, as the canvas rows do: uv (0, 0) is pixel (0, 0), uv (1, 1) the top-right.
//
// The renderer uploads only the changed rectangle: it reads DirtyRect(), uploads that part of
// Pixels() and calls ClearDirty().
//
// Stamping at a ray hit, at a world point seen by a camera or at the nearest surface point comes
// down to finding a texture coordinate on the mesh and calling Stamp(); that part belongs with the
// physics queries and the paintable-mesh component.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/image.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace gz {

struct BrushMask;

struct PaintCanvasDef {
  int width = 1024;
  int height = 1024;
  Color fill = Color::White();  // the initial picture when none is given
  // Fraction of the brush radius painted at full strength before the soft edge begins.
  float hardness = 0.5f;
};

class PaintCanvas {
 public:
  explicit PaintCanvas(const PaintCanvasDef& def = {});
  // Starts from a picture (any format; the canvas itself is always RGBA8).
  explicit PaintCanvas(const Image& initial_picture, float hardness = 0.5f);

  // ---- Stamping ------------------------------------------------------------------------
  // Blends `color` (its alpha is the brush strength) through a soft round mask of `radius_pixels`
  // centred at `uv`; in eraser mode blends back towards the initial picture instead. The centre
  // snaps to the nearest pixel centre; the radius is at most kMaxBrushRadius (brush_mask.h). False when nothing
  // of the stamp lands on the canvas (or the radius or the point is not a finite number).
  bool Stamp(Vec2 uv, Color color, float radius_pixels);
  // The same with the radius given as a fraction of the canvas width (the brush "scale").
  bool StampScaled(Vec2 uv, Color color, float scale) { return Stamp(uv, color, scale * Width()); }
  void SetEraser(bool on) { eraser_ = on; }
  bool IsEraser() const { return eraser_; }
  void SetHardness(float hardness);
  float Hardness() const { return hardness_; }

  // ---- Pictures ------------------------------------------------------------------------
  // Back to the initial picture, all of it (the whole canvas becomes dirty).
  void Reset();
  // A new initial picture (converted to RGBA8, resized canvases take its size); resets.
  void SetInitialPicture(const Image& picture);
  const Image& Pixels() const { return pixels_; }
  const Image& InitialPicture() const { return initial_; }
  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }

  // ---- Upload --------------------------------------------------------------------------
  // The union of everything changed since the last ClearDirty(), clipped to the canvas.
  PixelRect DirtyRect() const { return dirty_; }
  bool IsDirty() const { return !dirty_.IsEmpty(); }
  void ClearDirty() { dirty_ = {}; }

 private:
  Image pixels_;
  Image initial_;
  PixelRect dirty_;
  float hardness_ = 0.5f;
  bool eraser_ = false;
  // The last mask used: a stroke stamps one brush many times, so this skips the shared cache's lock.
  std::shared_ptr<const BrushMask> mask_;
  std::vector<uint8_t> paint_row_;  // one mask row of the paint colour, reused between stamps
};

}  // namespace gz
