#pragma once
// Conversions between screen points and UI rectangles, through the camera that draws the canvas.
// A null camera means a canvas drawn straight in screen pixels: world x, y are pixels.
//
//   Vec2 local;
//   if (ScreenPointToLocalPointInRectangle(ui_root, input.PointerPosition(), ui_camera, local))
//     sticker.SetAnchoredPosition(local + grab_offset);
//
// A screen point is taken to the rectangle's plane along the camera's ray through it (fanning out
// from a perspective camera, parallel for an orthographic one), then into the rectangle's own space
// (its pivot at the origin, in its local units).

#include "engine/camera/camera.h"
#include "engine/camera/ray.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/ui/rect_transform.h"

namespace gz {

// ---- Screen to rectangle -----------------------------------------------------------------------
// The screen point in the rectangle's own space; false (and `local` untouched) when the ray misses
// the rectangle's plane (parallel to it, or the plane behind the camera).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen_point,
                                        const Camera* camera, Vec2& local);
// The same point in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen_point,
                                        const Camera* camera, Vec3& world);
// Whether the rectangle, as drawn, covers the screen point.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen_point,
                                  const Camera* camera);

// ---- World to screen ---------------------------------------------------------------------------
// A world point's screen position seen by the camera (depth dropped).
Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);

// ---- Rays --------------------------------------------------------------------------------------
// The camera's ray through a screen point. Without a camera, a line through the pixel along +z that
// meets planes behind its origin too, since a pixel-space canvas has no eye.
struct ScreenRay {
  Ray ray;
  bool both_ways = false;
};
ScreenRay ScreenPointToRay(const Camera* camera, Vec2 screen_point);
// Where the ray meets the z = 0 plane of a transform, in its local space.
bool RayToLocalPoint(const Transform& transform, const ScreenRay& ray, Vec3& local);

}  // namespace gz
