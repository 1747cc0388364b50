/*
 * Turns an image element into quads or a triangle fan in the canvas's draw list. Draw works out
 * the rectangle, the texture coordinates and the colour once, then hands copies to the routine for
 * the image type. Those routines cut and move the copies in the element's own space, and points go
 * through the local-to-world matrix only as they are emitted. They rely on Draw having checked
 * that the element has a RectTransform.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace gz {

namespace {

// A rectangle of the element's space as a quad in the list's space.
void Emit(UiDrawList& list, const Mat4& m, Rect r, Rect uv, Color c,
          const std::shared_ptr<Texture>& texture) {
  // Corners run bottom-left, top-left, top-right, bottom-right.
  const std::array<Vec3, 4> corners = {m.MultiplyPoint3x4({r.x, r.y, 0}),
                                       m.MultiplyPoint3x4({r.x, r.y + r.height, 0}),
                                       m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
                                       m.MultiplyPoint3x4({r.x + r.width, r.y, 0})};
  list.AddQuad(corners, uv, c, texture);
}

// Static, so a reference to the empty pointer stays valid after the call.
const std::shared_ptr<Texture>& NoTexture() {
  static const std::shared_ptr<Texture> none;
  return none;
}

}  // namespace

Vec2 UiImage::preferredSize() const {
  if (!sprite) return Graphic::preferredSize();
  return sprite->pixelSize();
}

void UiImage::Draw(UiDrawList& list, const UiDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
  const Color c = DrawColor(context.alpha);
  switch (type) {
    case ImageType::Simple:
      DrawSimple(list, r, uv, c);
      break;
    case ImageType::Sliced:
      DrawSliced(list, r, uv, c);
      break;
    case ImageType::Filled:
      DrawFilled(list, r, uv, c);
      break;
  }
}

void UiImage::DrawSimple(UiDrawList& list, Rect r, Rect uv, Color c) const {
  if (preserveAspect && sprite) {
    const Vec2 s = sprite->pixelSize();
    // Guards the divisions below; with an empty size on either side the sprite is simply
    // stretched.
    if (s.x > 0 && s.y > 0 && r.width > 0 && r.height > 0) {
      const Vec2 pivot = rectTransform()->pivot();
      const float sprite_aspect = s.x / s.y;
      // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the height becomes 50,
      // and a pivot.y of 0.5 lifts the bottom edge by 25. The offset uses the old height, so it
      // must come before the new one is stored.
      if (sprite_aspect > r.width / r.height) {
        const float h = r.width / sprite_aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
      } else {
        const float w = r.height * sprite_aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
      }
    }
  }
  Emit(list, transform().localToWorldMatrix(), r, uv, c, sprite ? sprite->texture() : NoTexture());
}

void UiImage::DrawSliced(UiDrawList& list, Rect r, Rect uv, Color c) const {
  // Keeps a zero or negative multiplier from dividing by zero or turning the borders inside out.
  const float ppu = pixelsPerUnitMultiplier > 1e-4f ? pixelsPerUnitMultiplier : 1e-4f;
  float left = sliceBorder.x / ppu, bottom = sliceBorder.y / ppu;
  float right = sliceBorder.z / ppu, top = sliceBorder.w / ppu;
  // Corners never overlap: a rectangle smaller than its borders shrinks them in proportion.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5 and the middle
    // column is left with no width.
    const float f = r.width / (left + right);
    left *= f;
    right *= f;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float f = r.height / (bottom + top);
    bottom *= f;
    top *= f;
  }
  // Four cut lines on each axis bound three columns and three rows; cell i lies between lines i
  // and i + 1.
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  float us[4] = {uv.x, uv.x, uv.x + uv.width, uv.x + uv.width};
  float vs[4] = {uv.y, uv.y, uv.y + uv.height, uv.y + uv.height};
  const std::shared_ptr<Texture>& tex = sprite ? sprite->texture() : NoTexture();
  if (tex && tex->width() > 0 && tex->height() > 0) {
    const auto tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Uses the border in sprite pixels, before any scaling or shrinking, so a corner shows the
    // same part of the sprite at whatever size it is drawn. A border of 16 in a texture 256 wide
    // moves the cut by 0.0625.
    us[1] = uv.x + sliceBorder.x / tw;
    us[2] = uv.x + uv.width - sliceBorder.z / tw;
    vs[1] = uv.y + sliceBorder.y / th;
    vs[2] = uv.y + uv.height - sliceBorder.w / th;
  }
  const Mat4& m = transform().localToWorldMatrix();
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      Emit(list, m, cell, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, tex);
    }
  }
}

void UiImage::DrawFilled(UiDrawList& list, Rect r, Rect uv, Color c) const {
  const float amount = Clamp01(fillAmount);
  if (amount <= 0.0f || r.width <= 0 || r.height <= 0) return;
  const Mat4& m = transform().localToWorldMatrix();
  const std::shared_ptr<Texture>& tex = sprite ? sprite->texture() : NoTexture();
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // References into the local copies let one piece of code serve both axes.
    float& pos = axis == 0 ? r.x : r.y;
    float& size = axis == 0 ? r.width : r.height;
    float& upos = axis == 0 ? uv.x : uv.y;
    float& usize = axis == 0 ? uv.width : uv.height;
    // Filling a width of 200 by 0.25 from the right moves x by 150 and leaves a width of 50. The
    // texture coordinates change by the same fractions, so the image is cropped and not squeezed.
    // The move needs the full size, so it comes before the scaling.
    if (fillOrigin == 1) {
      pos += size * (1.0f - amount);
      upos += usize * (1.0f - amount);
    }
    size *= amount;
    usize *= amount;
    Emit(list, m, r, uv, c, tex);
    return;
  }
  if (amount >= 1.0f) {
    Emit(list, m, r, uv, c, tex);
    return;
  }
  // Radial: a fan from the centre through the rim points the sweep passes.
  const Vec2 center = r.Center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  auto vertex = [&](Vec2 p) {
    const Vec2 t{(p.x - r.x) / r.width, (p.y - r.y) / r.height};
    return UiVertex{
        m.MultiplyPoint3x4({p.x, p.y, 0}), {uv.x + t.x * uv.width, uv.y + t.y * uv.height}, c};
  };
  // Finds where a ray from the centre leaves the rectangle: the nearer of the vertical and
  // horizontal sides wins. A ray parallel to one pair of sides gets a huge distance for it, so the
  // other pair decides.
  auto rim_point = [&](float degrees) {
    const float a = degrees * kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return center + d * std::min(tx, ty);
  };
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counter-clockwise, so a clockwise fill sweeps negative: a quarter from the bottom
  // runs from -90 to -180, the left side.
  const float sweep = amount * 360.0f * (fillClockwise ? -1.0f : 1.0f);
  const float corner = std::atan2(hh, hw) * kRad2Deg;
  std::vector<float> angles;
  // The rim needs a vertex at each corner the sweep passes, or the fan would cut straight across
  // it. Whole turns are added because the sweep can leave the -180 to 180 range: from 180 to 360,
  // a square's bottom-left corner at -135 is met as 225.
  for (float base : {corner, 180.0f - corner, -180.0f + corner, -corner}) {
    for (float k = -720.0f; k <= 720.0f; k += 360.0f) {
      const float a = base + k;
      // Dividing by the signed sweep makes this grow along the fill in either direction. The
      // strict bounds leave out corners that coincide with the start or end point, which are added
      // separately.
      const float along = (a - start) / sweep;  // 0 at the start, 1 at the end
      if (along > 0.0f && along < 1.0f) angles.push_back(a);
    }
  }
  std::sort(angles.begin(), angles.end(),
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
  std::vector<UiVertex> rim;
  rim.push_back(vertex(rim_point(start)));
  for (float a : angles) rim.push_back(vertex(rim_point(a)));
  rim.push_back(vertex(rim_point(start + sweep)));
  list.AddFan(vertex(center), rim, tex);
}

}  // namespace gz
