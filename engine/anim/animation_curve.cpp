/*
 * Turns keyframes into one cubic per gap between neighbouring keys, so sampling runs the same
 * formula for each interpolation. The constructor sorts first, because tangents and segments are
 * both computed from neighbours; Evaluate then passes the prepared arrays to Sample.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace gz {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys that share a time keep the order they were given in, which decides the one
  // that wins.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  const size_t n = keys_.size();
  auto slope = [&](size_t a, size_t b) {
    const float dt = keys_[b].time - keys_[a].time;
    return dt > 0.0f ? (keys_[b].value - keys_[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < n; ++i) {
    float automatic = 0.0f;
    if (n >= 2) {
      if (i == 0) automatic = slope(0, 1);
      else if (i == n - 1) automatic = slope(n - 2, n - 1);
      else automatic = slope(i - 1, i + 1);
    }
    if (!keys_[i].in_tangent) keys_[i].in_tangent = automatic;
    if (!keys_[i].out_tangent) keys_[i].out_tangent = automatic;
  }
  times_.reserve(n);
  for (const Keyframe& k : keys_) times_.push_back(k.time);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Keyframe& k0 = keys_[i];
    const Keyframe& k1 = keys_[i + 1];
    const float span = k1.time - k0.time;
    // With b, c and d at zero the cubic stays at k0.value, which is all Constant needs, so it has
    // no branch below.
    Segment s{k0.value, 0.0f, 0.0f, 0.0f, span > 0.0f ? 1.0f / span : 0.0f};
    const float dv = k1.value - k0.value;
    if (span <= 0.0f) {
      s.a = k1.value;  // two keys at one time: the later one wins
    } else if (k0.interpolation == Interpolation::Linear) {
      s.b = dv;
    } else if (k0.interpolation == Interpolation::Smooth) {
      // Cubic Hermite in power form, tangents scaled from per second to per segment.
      const float m0 = *k0.out_tangent * span, m1 = *k1.in_tangent * span;
      s.b = m0;
      // Values 0 to 10 with both tangents 0 give c = 30 and d = -20; at u = 0.5 that is 7.5 - 2.5
      // = 5.
      s.c = 3.0f * dv - 2.0f * m0 - m1;
      s.d = -2.0f * dv + m0 + m1;
    }
    segments_.push_back(s);
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  return Sample(times_.data(), segments_.data(), static_cast<int>(times_.size()), keys_.front().value,
                keys_.back().value, time);
}

}  // namespace gz
