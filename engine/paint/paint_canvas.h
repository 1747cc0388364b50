#pragma once
// The CPU side of texture painting: an RGBA canvas (the texture a paintable mesh shows), the
// picture it started from, and brush stamps at texture coordinates. Texture coordinates have their
// origin at the bottom-left, as the canvas rows do: uv (0, 0) is pixel (0, 0), uv (1, 1) the top-right.
//
// The renderer uploads only the changed rectangle: it reads DirtyRect(), uploads that part of
// Pixels() and calls ClearDirty().
//
// A canvas on a mesh would otherwise hold its picture three times (the picture it started from,
// what is painted, and the texture's copy of that), 4 MB each at 1024 x 1024. So the initial
// picture is shared with whoever gave it (the material's texture), and the painted pixels can
// live in the texture's own picture (TakePixels, then PaintIn): one copy in all.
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
  // A copy owns its pixels, even when the original paints in someone else's picture.
  PaintCanvas(const PaintCanvas& other);
  PaintCanvas& operator=(const PaintCanvas& other);
  PaintCanvas(PaintCanvas&&) = default;
  PaintCanvas& operator=(PaintCanvas&&) = default;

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
  // The same, sharing an RGBA8 picture instead of copying it (a texture's, kept alive by the
  // pointer); it must not change while the canvas uses it.
  void SetInitialPicture(std::shared_ptr<const Image> picture);
  const Image& Pixels() const { return target_ ? *target_ : pixels_; }
  const Image& InitialPicture() const { return *initial_; }
  int Width() const { return Pixels().Width(); }
  int Height() const { return Pixels().Height(); }

  // ---- Where the pixels live -----------------------------------------------------------
  // Moves the painted pixels out (to become a texture's picture); follow it with PaintIn.
  Image TakePixels();
  // From now on paints in `store`, which holds the canvas's pixels (what TakePixels gave);
  // null takes a copy of them back. The store must outlive this use.
  void PaintIn(Image* store);

  // ---- Upload --------------------------------------------------------------------------
  // The union of everything changed since the last ClearDirty(), clipped to the canvas.
  PixelRect DirtyRect() const { return dirty_; }
  bool IsDirty() const { return !dirty_.IsEmpty(); }
  void ClearDirty() { dirty_ = {}; }

 private:
  Image& Px() { return target_ ? *target_ : pixels_; }

  Image pixels_;            // the painted picture, unless it lives in target_
  Image* target_ = nullptr;  // someone else's picture the canvas paints in (a texture's)
  std::shared_ptr<const Image> initial_;
  PixelRect dirty_;
  float hardness_ = 0.5f;
  bool eraser_ = false;
  // The last mask used: a stroke stamps one brush many times, so this skips the shared cache's lock.
  std::shared_ptr<const BrushMask> mask_;
  std::vector<uint8_t> paint_row_;  // one mask row of the paint colour, reused between stamps
};

}  // namespace gz
