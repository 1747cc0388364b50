#pragma once
// Easing curves: the standard Penner set. t is normalised time in [0, 1].

namespace gz {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

struct EaseShape {
  float overshoot = 1.70158f;  // Back curves
  float amplitude = 1.70158f;  // Elastic curves; below 1 acts as 1
  // Elastic curves, as a fraction of the duration; 0 takes the curve's own: 0.3, or 0.45 for
  // InOutElastic (each of its halves swings over half the time).
  float period = 0.0f;
};

float Evaluate(Ease ease, float t, const EaseShape& shape = {});
const char* EaseName(Ease ease);

}  // namespace gz
