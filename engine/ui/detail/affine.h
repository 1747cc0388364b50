#pragma once
// The inverse of an affine matrix (rotation, scale, translation; last row 0 0 0 1), about four
// times cheaper than a general 4x4 inverse: hit tests run it for every element under a finger.

#include <cmath>

#include "engine/math/mat4.h"

namespace gz::detail {

// False when the matrix is singular (a zero scale); `out` is then left alone.
inline bool AffineInverse(const Mat4& m, Mat4& out) {
  // m(row, col); upper 3x3 A, translation t.
  const float a00 = m(0, 0), a01 = m(0, 1), a02 = m(0, 2);
  const float a10 = m(1, 0), a11 = m(1, 1), a12 = m(1, 2);
  const float a20 = m(2, 0), a21 = m(2, 1), a22 = m(2, 2);
  const float c00 = a11 * a22 - a12 * a21;
  const float c01 = a12 * a20 - a10 * a22;
  const float c02 = a10 * a21 - a11 * a20;
  const float det = a00 * c00 + a01 * c01 + a02 * c02;
  if (std::fabs(det) < 1e-20f) return false;
  const float inv = 1.0f / det;
  Mat4 r;
  r(0, 0) = c00 * inv;
  r(0, 1) = (a02 * a21 - a01 * a22) * inv;
  r(0, 2) = (a01 * a12 - a02 * a11) * inv;
  r(1, 0) = c01 * inv;
  r(1, 1) = (a00 * a22 - a02 * a20) * inv;
  r(1, 2) = (a02 * a10 - a00 * a12) * inv;
  r(2, 0) = c02 * inv;
  r(2, 1) = (a01 * a20 - a00 * a21) * inv;
  r(2, 2) = (a00 * a11 - a01 * a10) * inv;
  const float tx = m(0, 3), ty = m(1, 3), tz = m(2, 3);
  r(0, 3) = -(r(0, 0) * tx + r(0, 1) * ty + r(0, 2) * tz);
  r(1, 3) = -(r(1, 0) * tx + r(1, 1) * ty + r(1, 2) * tz);
  r(2, 3) = -(r(2, 0) * tx + r(2, 1) * ty + r(2, 2) * tz);
  out = r;
  return true;
}

}  // namespace gz::detail
