#pragma once
// Tweens of UI values, on the world's tweens (core/tween.h): they start from the value when they
// start playing, are bound to the element's object (killed with it, and by KillBoundTo on it), and
// follow every TweenDef option (ease, delay, id, loops, callbacks).
//
//   TweenAnchoredPosition(*RT_Makeup_Lamp, rest, {.duration = AnimationTime,
//                                                   .ease = Ease::OutElastic, .id = "OpenMakeup"});
//   TweenAlpha(*LoadingText, 0.0f, {.duration = 1, .loops = -1, .loop_mode = LoopMode::PingPong});

#include "engine/core/tween.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace gz {

class CanvasGroup;
class Graphic;
class RectTransform;

// ---- Rectangles ---------------------------------------------------------------------------------
TweenHandle TweenAnchoredPosition(RectTransform& rect, Vec2 to, TweenDef def);
// One axis of the anchored position (X or Y); the other keeps moving freely.
TweenHandle TweenAnchoredPositionAxis(RectTransform& rect, Axis axis, float to, TweenDef def);
TweenHandle TweenSizeDelta(RectTransform& rect, Vec2 to, TweenDef def);

// ---- Colour and alpha ---------------------------------------------------------------------------
TweenHandle TweenColor(Graphic& graphic, Color to, TweenDef def);
TweenHandle TweenAlpha(Graphic& graphic, float to, TweenDef def);
TweenHandle TweenAlpha(CanvasGroup& group, float to, TweenDef def);

}  // namespace gz
