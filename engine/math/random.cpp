/*
 * Produces repeatable pseudo-random numbers, shaped into floats, whole numbers and points. Every
 * draw goes through NextU32, which advances the one state, so the order of calls decides what each
 * caller gets.
 */
#include "engine/math/random.h"

namespace gz {

// PCG32 (XSH RR): small state, good statistics, the same sequence on every platform.
void RandomGenerator::Seed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to run through its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomGenerator::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomGenerator::Value() {
  // 24 bits over 2^24 - 1 steps so that both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widening to 64 bits keeps the span from overflowing, even from the lowest int to the highest.
  // Range(-2, 3) has span 5 and yields -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

Vec3 RandomGenerator::InsideUnitSphere() {
  // Points outside the sphere are thrown away, which keeps the rest evenly spread. The number of
  // draws used therefore varies, in steps of three.
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vec2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

namespace Random {
RandomGenerator& Engine() {
  // Created on the first call with the default seed, then shared by all the Random functions.
  static RandomGenerator generator;
  return generator;
}
}  // namespace Random

}  // namespace gz
