#pragma once
// MousePainter: the makeup workshop's stroke painter, on the main camera's object. While the
// finger is down it casts a ray through it onto the paint layer and stamps the brush on the
// canvas it hits; a fast finger's jump between two frames is filled with stamps every
// F_DistancePoints pixels, so a quick stroke is a line, not a row of dots. Where the canvas is
// stretched over the surface a small brush's stamp covers fewer pixels than that, so the gap is
// also filled whenever the two hits lie more than a brush radius apart on the canvas: a slow
// line across the chin stays a line too.
//
//   frame | pointer            | what happens
//   ------+--------------------+----------------------------------------------------------------
//     1   | pressed (held)     | one stamp at the hit; lastPoint = pointer
//     2.. | held               | StartPainting once; the gap from lastPoint is filled; lastPoint
//     n   | released           | lastPoint zero; StopPainting if StartPainting was raised
//   any   | B_CanPaint set     | (a swipe owns the finger) lastPoint zero, nothing is stamped
//   any   | pressed on the UI  | (a button, a tray) nothing is stamped until the finger lifts
//
// The navigator enables it with the makeup workshop and disables it when makeup closes.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/vec.h"
#include "engine/paint/paintable.h"
#include "engine/ui/ui_event.h"

namespace gz {
struct RaycastHit;
}

namespace grimzel {

enum class UseMethodType : int {
  RaycastHitInfo = 0,       // the hit's texture coordinate; the only way with gap filling
  WorldPoint = 1,           // the hit's world point, seen through the main camera
  NearestSurfacePoint = 2,  // the canvas surface point nearest to the hit's world point
  DirectUV = 3,             // the hit's texture coordinate, straight
};

class MousePainter : public gz::Behaviour {
  GZ_COMPONENT(MousePainter)
  MousePainter() = default;
  MousePainter(const MousePainter&) = default;

  // A gap longer than this many spacings is stamped more sparsely: a replayed or broken touch
  // may jump any distance in one frame, and 2 x 128 stamps already cross a tall screen.
  static constexpr float kMaxSmoothness = 128.0f;
  // The gap's rays look no further than this (the head is about 11 units from the camera).
  static constexpr float kGapRayLength = 100.0f;

  gz::Brush brush;  // colour and scale set by the brush manager
  UseMethodType useMethodType = UseMethodType::RaycastHitInfo;
  gz::Vec3 lastPoint;  // the previous painting frame's pointer; zero when no stroke runs
  std::array<gz::Vec3, 2> _points{};
  std::vector<gz::Vec3> _smoothedPoints;
  uint32_t PaintLayer = 1u << 10;  // the layers a painting ray can hit
  float F_DistancePoints = 30.0f;  // pixels between the stamps of a filled gap
  // Set while a swipe owns the finger: the name reads the other way, set means no painting.
  bool B_CanPaint = false;
  bool PaintingStart = false;  // a stroke runs and StartPainting was raised for it
  gz::UiEvent<> StartPainting{"MousePainter.StartPainting"};
  gz::UiEvent<> StopPainting{"MousePainter.StopPainting"};
  GZ_FIELDS(brush.color, brush.scale, useMethodType, lastPoint, _points, _smoothedPoints, PaintLayer,
            F_DistancePoints, B_CanPaint, PaintingStart)

  // Every paint canvas of the scene back to its unpainted picture (the erase-all button).
  void CleanPaint();

  void Update() override;

 private:
  bool Stamp(gz::Paintable& canvas, const gz::RaycastHit& hit);

  bool pressed_on_ui_ = false;  // the finger came down on the UI: its stroke paints nothing
  // The previous painting frame's hit: its canvas (compared, never used) and texture coordinate;
  // read only while a stroke runs (lastPoint set), which the previous frame's end wrote.
  const gz::Paintable* last_canvas_ = nullptr;
  gz::Vec2 last_uv_;
};

}  // namespace grimzel
