/*
 * Paints soft round stamps into an RGBA8 picture and keeps the rectangle that has changed since it
 * was last cleared. A stamp picks a brush mask, clips it to the canvas and blends row by row
 * towards a target, either a row of the paint colour or the same pixels of the initial picture.
 * Pixel access goes through Px() or Pixels(), so the same code works on the canvas's own buffer
 * and on a borrowed picture.
 */
#include "engine/paint/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/paint/brush_mask.h"
#include "engine/paint/detail/blend_row.h"

namespace gz {

PaintCanvas::PaintCanvas(const PaintCanvasDef& def)
    : PaintCanvas(Image(std::max(1, def.width), std::max(1, def.height), PixelFormat::RGBA8, def.fill),
                  def.hardness) {}

PaintCanvas::PaintCanvas(const Image& initial_picture, float hardness) {
  SetHardness(hardness);
  SetInitialPicture(initial_picture);
}

// Leaves target_ null, so the copy paints in its own buffer. paint_row_ is left out because a
// paint stamp refills it.
PaintCanvas::PaintCanvas(const PaintCanvas& other)
    : pixels_(other.Pixels()), initial_(other.initial_), dirty_(other.dirty_), hardness_(other.hardness_),
      eraser_(other.eraser_), mask_(other.mask_) {}

PaintCanvas& PaintCanvas::operator=(const PaintCanvas& other) {
  if (this == &other) return *this;
  // Writing through Px() keeps this canvas's own target_: one that paints in a borrowed picture
  // goes on doing so, now with the other's pixels.
  Px() = other.Pixels();
  initial_ = other.initial_;
  dirty_ = other.dirty_;
  hardness_ = other.hardness_;
  eraser_ = other.eraser_;
  mask_ = other.mask_;
  return *this;
}

Image PaintCanvas::TakePixels() { return std::move(Px()); }

void PaintCanvas::PaintIn(Image* store) {
  // The copy back has to come before target_ changes, as the old store is reachable only through
  // it.
  if (!store && target_) pixels_ = *target_;
  if (store) pixels_ = Image();
  target_ = store;
}

void PaintCanvas::SetHardness(float hardness) {
  hardness_ = Clamp(hardness, 0.0f, 0.99f);
  // Stamp compares only the radius when it reuses mask_, so a mask of the old hardness must be
  // dropped here.
  mask_.reset();
}

void PaintCanvas::SetInitialPicture(const Image& picture) {
  if (picture.IsEmpty()) {
    Log::Error("PaintCanvas: the initial picture is empty; using a white 1024x1024 canvas instead");
    initial_ = std::make_shared<const Image>(1024, 1024, PixelFormat::RGBA8, Color::White());
  } else {
    initial_ = std::make_shared<const Image>(picture.Converted(PixelFormat::RGBA8));
  }
  Reset();
}

void PaintCanvas::SetInitialPicture(std::shared_ptr<const Image> picture) {
  if (!picture || picture->IsEmpty() || picture->Format() != PixelFormat::RGBA8) {
    // A null pointer becomes an empty Image, which the other overload replaces with a white
    // canvas; another pixel format is converted into a copy of its own.
    SetInitialPicture(picture ? *picture : Image());
    return;
  }
  initial_ = std::move(picture);
  Reset();
}

void PaintCanvas::Reset() {
  Px() = *initial_;  // the one copy: into the buffer already there when the size is the same
  dirty_ = Px().Bounds();
}

bool PaintCanvas::Stamp(Vec2 uv, Color color, float radius_pixels) {
  if (!(radius_pixels > 0.0f) || !std::isfinite(radius_pixels) || !std::isfinite(uv.x) || !std::isfinite(uv.y))
    return false;
  radius_pixels = std::min(radius_pixels, kMaxBrushRadius);
  // Masks come in quarter-pixel steps, so the right one is within 0.125: with a 10.0 mask held,
  // radius 10.1 reuses it and 10.2 fetches 10.25.
  if (!mask_ || std::fabs(mask_->radius - radius_pixels) > 0.125f) mask_ = SoftBrushMask(radius_pixels, hardness_);
  const BrushMask& m = *mask_;

  // Pixel i covers [i, i + 1); the nearest pixel centre to the point is floor(point).
  const float fx = std::floor(uv.x * Width()), fy = std::floor(uv.y * Height());
  // Converting a float beyond int's range is undefined, so far-off points leave before the cast.
  if (std::fabs(fx) > 1e7f || std::fabs(fy) > 1e7f) return false;
  const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
  const PixelRect square{cx - m.half, cy - m.half, m.size, m.size};
  Image& pixels = Px();
  const PixelRect clip = PixelRect::Intersection(square, pixels.Bounds());
  if (clip.IsEmpty()) return false;

  const int strength = static_cast<int>(std::lround(Clamp01(color.a) * 256.0f));
  if (strength == 0) return true;  // landed, changed nothing

  // In paint mode every pixel moves towards the same opaque colour: one row of it serves all rows.
  const uint32_t rgba = color.WithAlpha(1.0f).ToRGBA8();
  if (!eraser_) {
    paint_row_.resize(static_cast<size_t>(m.size) * 4);
    for (int i = 0; i < m.size; ++i) {
      paint_row_[i * 4 + 0] = rgba & 0xFF;
      paint_row_[i * 4 + 1] = (rgba >> 8) & 0xFF;
      paint_row_[i * 4 + 2] = (rgba >> 16) & 0xFF;
      paint_row_[i * 4 + 3] = 255;
    }
  }

  PixelRect changed;
  for (int y = clip.y; y < clip.Top(); ++y) {
    const int my = y - square.y;
    // The disc's extent on this row, clipped to the canvas.
    const int mx0 = std::max(m.span_begin[my], clip.x - square.x);
    const int mx1 = std::min(m.span_end[my], clip.Right() - square.x);
    if (mx0 >= mx1) continue;
    // With half = 5 and cx = 2 the square starts at -3, so mx0 is at least 3 and x0 is never below
    // 0.
    const int x0 = square.x + mx0;
    uint8_t* dst = pixels.PixelAt(x0, y);
    const uint8_t* target = eraser_ ? initial_->PixelAt(x0, y) : paint_row_.data() + mx0 * 4;
    const uint8_t* weights = &m.weights4[(static_cast<size_t>(my) * m.size + mx0) * 4];
    if (strength >= 256) {
      // Soft edge, full-strength core (a copy), soft edge.
      const int c0 = std::clamp(m.core_begin[my], mx0, mx1) - mx0;
      // The lower bound mx0 + c0 keeps c1 >= c0, so the copy length cannot go negative. A row
      // without a core gives c0 = c1 = 0, and the last blend covers it all.
      const int c1 = std::clamp(m.core_end[my], mx0 + c0, mx1) - mx0;
      detail::BlendRow(dst, target, weights, c0 * 4);
      std::memcpy(dst + c0 * 4, target + c0 * 4, static_cast<size_t>(c1 - c0) * 4);
      detail::BlendRow(dst + c1 * 4, target + c1 * 4, weights + c1 * 4, (mx1 - mx0 - c1) * 4);
    } else {
      detail::BlendRowScaled(dst, target, weights, (mx1 - mx0) * 4, strength);
    }
    changed = PixelRect::Union(changed, {x0, y, mx1 - mx0, 1});
  }
  // Rows that meet only the square's corners have no weight there, so an overlapping square can
  // still change nothing.
  if (changed.IsEmpty()) return false;
  dirty_ = PixelRect::Union(dirty_, changed);
  return true;
}

}  // namespace gz
