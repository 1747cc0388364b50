#pragma once
// 4x4 float matrix, column-major (m[column][row]) as GL wants it. Points are column vectors.

#include "engine/math/quat.h"

namespace gz {

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 Rotate(Quat q);
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Left-handed view space (camera looks along +z) into GL clip space (z in [-1, 1]).
  static Mat4 Perspective(float fov_y_deg, float aspect, float near_plane, float far_plane);
  static Mat4 Orthographic(float half_height, float aspect, float near_plane, float far_plane);

  float& operator()(int row, int col) { return m[col][row]; }
  float operator()(int row, int col) const { return m[col][row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;        // with the perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;     // affine only
  Vec3 MultiplyVector(Vec3 v) const;       // no translation
  Mat4 Inverse() const;
  Mat4 Transposed() const;
  Vec3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
  const float* Data() const { return &m[0][0]; }
};

}  // namespace gz
