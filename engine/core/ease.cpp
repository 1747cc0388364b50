/*
 * Turns normalised time into eased progress with one closed formula per Ease value, keeping no
 * state between calls. Evaluate picks the formula; the bounce and elastic curves go through
 * helpers that the In, Out and InOut forms share. The InOut forms join two half-height curves that
 * meet at 0.5 when t is 0.5. Only the Back and Elastic curves read the shape. t is not clamped on
 * entry, so most formulas simply extrapolate outside [0, 1].
 */
#include "engine/core/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace gz {

namespace {

// Four parabolas of equal steepness, 7.5625 being 2.75 squared. Each branch shifts t to its own
// low point and adds the height there, so neighbouring arcs meet at 1. For t = 0.5 the second arc
// gives 7.5625 * 0.04545² + 0.75, about 0.7656.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The elastic phase offset: p/4 for an amplitude of 1, else p/(2π)·asin(1/a).
void ElasticTerms(const EaseShape& s, float default_period, float& a, float& p, float& q) {
  p = s.period > 0.0f ? s.period : default_period;
  // asin needs an argument of at most 1, so a smaller amplitude is raised first.
  a = s.amplitude < 1.0f ? 1.0f : s.amplitude;
  // This phase makes the sine equal -1/a at time zero, so OutElastic's formula starts at 0. With a
  // = 1.70158 and p = 0.3, q is about 0.03.
  q = a == 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
}

float OutElastic(float t, const EaseShape& s, float default_period = 0.3f) {
  if (t <= 0.0f) return 0.0f;
  // The decay never reaches zero (2^-10 remains at t = 1), so the end is returned exactly.
  if (t >= 1.0f) return 1.0f;
  float a, p, q;
  ElasticTerms(s, default_period, a, p, q);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t - q) * 2.0f * kPi / p) + 1.0f;
}

float InElastic(float t, const EaseShape& s, float default_period = 0.3f) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float a, p, q;
  ElasticTerms(s, default_period, a, p, q);
  // Time now runs from -1 to 0, so the swing grows towards the end.
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - q) * 2.0f * kPi / p));
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseShape& shape) {
  const float s = shape.overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      // u runs from -1 to 0 over the second half, giving 0.5 at the join and 1 at the end.
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    // Without the test the curve would start at 2^-10, not 0.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    // fmax keeps a t slightly past 1 from giving sqrt a negative number and returning NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
      return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f);
    // Negative until t passes s / (s + 1), about 0.63 by default; t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would halve the pull-back too; the larger s2 keeps it
      // near 10% for the default overshoot.
      float s2 = s * 1.525f;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      u -= 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InElastic: return InElastic(t, shape);
    case Ease::OutElastic: return OutElastic(t, shape);
    case Ease::InOutElastic:
      if (t < 0.5f) return 0.5f * InElastic(2.0f * t, shape, 0.45f);
      return 0.5f * OutElastic(2.0f * t - 1.0f, shape, 0.45f) + 0.5f;
    // The same bounce, reversed in time and flipped in value.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a value that matches no enumerator, which then acts as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's numeric value without a range check, so the names must stay in the exact
  // order of Ease.
  static const char* const names[] = {
      "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",
      "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",
      "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InExpo",    "OutExpo",
      "InOutExpo",  "InCirc",     "OutCirc",      "InOutCirc",  "InBack",    "OutBack",
      "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  return names[static_cast<int>(ease)];
}

}  // namespace gz
