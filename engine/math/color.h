/*
 * Holds a colour as four floats, with constructors from common formats, blending and arithmetic by
 * channel. Nothing here clamps the channels, so sums may leave [0, 1] until ToRGBA8 packs them.
 */
#pragma once
// Linear RGBA colour in [0, 1]. `==` is the engine's four-dimensional distance below 1e-5.

#include <cstdint>
#include <string>

#include "engine/math/vec.h"

namespace gz {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  // From 0xRRGGBB (alpha 1) or 8-bit channels.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // 0xFF8000 gives 255/255 = 1, 128/255 = about 0.502 and 0. Bits above the lowest 24 are
    // ignored.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color Bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Clamps t, so t = 1.5 gives y itself; LerpUnclamped would go half the distance past it.
  static Color Lerp(Color x, Color y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // The operators treat alpha like any other channel: adding two opaque colours gives alpha 2,
  // subtracting them gives 0. Use WithAlpha to set it afterwards.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
  uint32_t ToRGBA8() const;  // bytes r, g, b, a in memory order (little-endian word)

  // Compares squared lengths to spare a square root. Being a tolerance, it is not transitive: a ==
  // b and b == c do not imply a == c.
  bool operator==(Color o) const { return (ToVec4() - o.ToVec4()).SqrLength() < kVectorEqualityDistance * kVectorEqualityDistance; }
  bool operator!=(Color o) const { return !(*this == o); }
};

std::string ToString(Color c);

}  // namespace gz
