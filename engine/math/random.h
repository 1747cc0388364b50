#pragma once
// The engine's one random generator. A float range includes both ends; a whole-number range
// excludes its upper end. Seed it in tests for repeatable draws.

#include <cstdint>

#include "engine/math/vec.h"

namespace gz {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  float Value();                         // [0, 1], both ends included
  float Range(float min, float max);     // [min, max]
  int Range(int min, int max);           // [min, max); min when max <= min
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

namespace Random {
RandomGenerator& Engine();
inline void Seed(uint64_t seed) { Engine().Seed(seed); }
inline float Value() { return Engine().Value(); }
inline float Range(float min, float max) { return Engine().Range(min, max); }
inline int Range(int min, int max) { return Engine().Range(min, max); }
inline Vec3 InsideUnitSphere() { return Engine().InsideUnitSphere(); }
inline Vec2 InsideUnitCircle() { return Engine().InsideUnitCircle(); }
}  // namespace Random

}  // namespace gz
