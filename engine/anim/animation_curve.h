#pragma once
// AnimationCurve: one float over time, given by keyframes. A key's interpolation shapes the
// segment that starts at it:
//
//   Smooth    cubic Hermite through the keys, with the key's tangents (slopes in value per
//             second); a tangent left unset is the Catmull-Rom slope of its neighbours, and at
//             the first and last key the slope of the one segment there (so a two-key smooth
//             curve is a straight line)
//   Linear    a straight line to the next key
//   Constant  holds the key's value until the next key (flags, switches)
//
// Before the first key and after the last the curve holds the end values.

#include <algorithm>
#include <optional>
#include <vector>

namespace gz {

enum class Interpolation : unsigned char { Smooth, Linear, Constant };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  Interpolation interpolation = Interpolation::Smooth;
  std::optional<float> in_tangent;   // slope arriving at the key (Smooth)
  std::optional<float> out_tangent;  // slope leaving the key (Smooth)
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time and unset tangents are filled in.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // ---- Sampling ------------------------------------------------------------------------
  float Evaluate(float time) const;

  // ---- Reading -------------------------------------------------------------------------
  bool empty() const { return keys_.empty(); }
  int keyCount() const { return static_cast<int>(keys_.size()); }
  float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  // The key as stored, tangents resolved.
  const Keyframe& key(int index) const { return keys_.at(static_cast<size_t>(index)); }

  // ---- Engine: the sampling form, which the animator packs per clip ------------------------
  // Segment i runs from times()[i] to times()[i + 1] as a cubic in its own time u in [0, 1):
  // value = ((d u + c) u + b) u + a, whatever the interpolation.
  struct Segment {
    float a, b, c, d, inv_span;
  };
  const std::vector<float>& times() const { return times_; }
  const std::vector<Segment>& segments() const { return segments_; }
  // Evaluate() over that form, for callers that keep it elsewhere.
  static float Sample(const float* times, const Segment* segments, int key_count, float first_value,
                      float last_value, float time);

 private:
  // Sampling is a short search and four multiply-adds.
  std::vector<Keyframe> keys_;  // sorted, tangents filled in
  std::vector<float> times_;    // of keys_, searched on their own to stay in cache
  std::vector<Segment> segments_;
};

inline float AnimationCurve::Sample(const float* times, const Segment* segments, int key_count,
                                    float first_value, float last_value, float time) {
  if (key_count <= 0) return 0.0f;
  if (time <= times[0]) return first_value;
  if (time >= times[key_count - 1]) return last_value;
  // Clips have a handful of keys per curve; a short scan beats a binary search there.
  int i = 0;
  if (key_count <= 8) {
    while (times[i + 1] <= time) ++i;
  } else {
    i = static_cast<int>(std::upper_bound(times, times + key_count, time) - times) - 1;
  }
  const Segment& s = segments[i];
  const float u = (time - times[i]) * s.inv_span;
  return ((s.d * u + s.c) * u + s.b) * u + s.a;
}

}  // namespace gz
