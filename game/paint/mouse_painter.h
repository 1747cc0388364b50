#pragma once
// MousePainter: the makeup workshop's stroke painter, on the main camera's object. The navigator
// switches it on with the makeup workshop and tells it whether the finger is free to paint.
//
// FIXME: the strokes themselves (a brush stamped along the finger on the head's paint canvas)
// come with the stroke painting; until then it only carries the state the navigator sets.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/math/vec.h"

namespace grimzel {

class MousePainter : public gz::Behaviour {
  GZ_COMPONENT(MousePainter)
  MousePainter() = default;
  MousePainter(const MousePainter&) = default;

  bool B_CanPaint = false;  // a finger that is not a swipe may paint
  gz::Vec3 lastPoint;       // the stroke's last stamped point; zero starts a new stroke
  GZ_FIELDS(B_CanPaint, lastPoint)
};

}  // namespace grimzel
