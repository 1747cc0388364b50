#pragma once
// ShowFPS: the frame-rate meter and its small draggable window. Every frame adds its rate (time
// scale over the frame's length) to the current window of `frequency` seconds; at the end of a
// window the mean becomes `sFPS` and its colour:
//
//   rate        | colour
//   ------------+---------------------------------
//   30 or more  | green
//   10 to 30    | red (both ends excluded)
//   10 or less  | yellow, as is a window with no frame ("NaN")
//
// The first window closes at start, before any frame was counted, so the text starts as "NaN".
// CheckSystem reads sFPS for its fallback to the light head.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/immediate_gui.h"

namespace gz {
// The window's rectangle is listed with the other fields, as x, y, width, height.
inline void VisitField(FieldVisitor& v, std::string_view name, const Rect& r) {
  const float f[] = {r.x, r.y, r.width, r.height};
  v.Floats(name, f, 4);
}
}  // namespace gz

namespace grimzel {

class ShowFPS : public gz::Behaviour {
  GZ_COMPONENT(ShowFPS)
  ShowFPS() = default;
  ShowFPS(const ShowFPS&) = default;

  gz::Rect startRect{10, 10, 75, 50};  // GUI points (top-left origin); follows a drag
  bool updateColor = true;
  bool allowDrag = true;
  // The window is for the grown-ups who tune the game; the workshops measure with it hidden
  // unless the debug overlays are asked for (GRIMZEL_DEBUG_OVERLAYS=1).
  bool showWindow = true;
  float frequency = 0.5f;  // seconds a measuring window lasts
  int nbDecimal = 1;       // used clamped to 0..10
  float accum = 0.0f;
  int frames = 0;
  gz::Color color = gz::Color::White();
  std::string sFPS;
  GZ_FIELDS(startRect, updateColor, allowDrag, showWindow, frequency, nbDecimal, accum, frames, color, sFPS)
  gz::GuiStyle style;  // made at the first draw
  bool styleMade = false;

  // One window closed: sFPS and color from accum and frames, which start again.
  void Measure();
  // The meter's text for a rate; "NaN" when there is none.
  static std::string FormatRate(float rate, int decimals);
  static gz::Color RateColor(float rate);
  // The window's content.
  void DoMyWindow(int windowID);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  gz::Routine FPS();
};

}  // namespace grimzel
