#include "engine/paint/stroke_gap.h"

#include <algorithm>
#include <cmath>

namespace gz {

namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Liang-Barsky in double: a point billions of pixels away still clips to the right edge point.
// False when no part of the segment lies in the rectangle.
bool ClipToArea(const Rect& area, Vec2& from, Vec2& to) {
  const double x0 = from.x, y0 = from.y, dx = static_cast<double>(to.x) - x0, dy = static_cast<double>(to.y) - y0;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - area.x, static_cast<double>(area.x) + area.width - x0, y0 - area.y,
                       static_cast<double>(area.y) + area.height - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;  // parallel to this edge and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Rounded back to float, an end may sit a hair outside an edge: pulled onto it.
  const auto inside = [&](double t) {
    return Vec2{std::clamp(static_cast<float>(x0 + t * dx), area.x, area.x + area.width),
                std::clamp(static_cast<float>(y0 + t * dy), area.y, area.y + area.height)};
  };
  from = inside(t0);
  to = inside(t1);
  return true;
}

}  // namespace

StrokeGap PlanStrokeGap(Vec2 from, Vec2 to, const StrokeGapDef& def) {
  StrokeGap gap{.from = from, .to = to};
  if (!Finite(to) || !(def.area.width >= 0.0f) || !(def.area.height >= 0.0f)) return gap;
  if (!Finite(from)) gap.from = to;
  if (!ClipToArea(def.area, gap.from, gap.to)) return gap;
  const double spacing = std::isfinite(def.spacing) ? std::max(def.spacing, 0.5f) : 0.5;
  const double length = std::hypot(static_cast<double>(gap.to.x) - gap.from.x,
                                   static_cast<double>(gap.to.y) - gap.from.y);
  const double wanted = std::floor(length / spacing);
  gap.stamps = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(std::max(1, def.max_stamps))));
  return gap;
}

}  // namespace gz
