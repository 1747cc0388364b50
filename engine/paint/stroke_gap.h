#pragma once
// Stroke gaps: a fast finger skips pixels between frames, and stamps every few pixels along the
// way keep the stroke whole. The plan is bounded whatever the two positions are, because they
// come from outside (a touch screen, a replayed script):
//
//   - the segment is clipped to the area the finger paints in (the camera's pixel rectangle):
//     no stamp lands off it, and a far-away point costs no more than one at the edge;
//   - a gap takes at most `max_stamps` stamps: a longer one is stamped more sparsely;
//   - a position that is not a finite number stamps nothing (a missing start starts afresh).
//
//   const gz::StrokeGap gap = gz::PlanStrokeGap(last, touch.position, {.area = eye.pixelRect()});
//   for (int i = 1; i <= gap.stamps; ++i) head.StampAtScreenPoint(eye, gap.At(i), brush);

#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace gz {

struct StrokeGapDef {
  float spacing = 4.0f;  // pixels between stamps (at least half a pixel)
  int max_stamps = 256;  // a screen's diagonal at 4 px is about 400: a swipe in one frame stays whole
  Rect area;             // where stamps may land (edges included)
};

// The visible part of a step of the finger and the stamps along it: At(1) … At(stamps), the
// last one at `to`. The start itself was stamped by the previous step; a first touch (the two
// ends equal) is one stamp.
struct StrokeGap {
  Vec2 from, to;
  int stamps = 0;
  Vec2 At(int i) const { return Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(stamps)); }
};

StrokeGap PlanStrokeGap(Vec2 from, Vec2 to, const StrokeGapDef& def);

}  // namespace gz
