#pragma once
// The shape of a character's head as a function: how far the surface lies along each direction
// from the head's centre. The head mesh is made from it, and every feature that sits on the face
// (mouth, brows, nose, the face handles) is placed with it, so they all follow the same curve.
//
// It also owns the face's texture layout. The layout centres the face in the texture and gives
// the front half of the head most of it, so a stroke across the face stays one continuous
// stroke in the picture:
//
//   angle from the face's centre      | where it lands in the texture
//   ----------------------------------+-----------------------------------------------
//   0 (the middle of the face)        | the texture's centre (0.5, 0.5)
//   0 .. 90 degrees (the front half)  | a square of side 0.94 around the centre
//   90 .. 180 degrees (sides, back)   | the 0.03 frame around that square; the back of
//                                     | the head is the texture's edge
//
// The angle maps evenly to the distance from the centre of a disc, which is then stretched to
// the square with an area-keeping map, so brush stamps keep their size across the face.

#include <vector>

#include "content/characters/character_def.h"
#include "engine/math/vec.h"

namespace grimzel {

class HeadShape {
 public:
  explicit HeadShape(const HeadShapeDef& def);

  // ---- The surface -----------------------------------------------------------------------
  // Distance from the centre to the surface along a direction (need not be unit length).
  float RadiusAlong(gz::Vec3 direction) const;
  // The same for a direction already of unit length (a picture's texels ask a million times).
  float RadiusAlongUnit(gz::Vec3 unit_direction) const;
  gz::Vec3 SurfacePoint(gz::Vec3 direction) const;
  // The outward unit normal of the surface at (or near) a point.
  gz::Vec3 Normal(gz::Vec3 point) const;
  // The surface point seen straight on from the front at face coordinates (x, y), lifted `out`
  // along the surface normal. Coordinates beyond the head's outline give the outline's point.
  gz::Vec3 FacePoint(gz::Vec2 xy, float out = 0.0f) const;
  // The head's largest radius: a box of this half-size holds it.
  float MaxRadius() const;

  // ---- The face's texture layout ----------------------------------------------------------
  // The texture coordinate of a direction from the centre.
  static gz::Vec2 TextureCoord(gz::Vec3 direction);
  // The unit direction a texture coordinate shows (the inverse of TextureCoord).
  static gz::Vec3 DirectionAt(gz::Vec2 uv);
  // Angle of a direction from the face's centre, in degrees (0 at the middle of the face).
  static float AngleFromFront(gz::Vec3 direction);

  // DirectionAt for the texel centres of a `size` × `size` picture, with the sines and cosines
  // it needs tabled once: a picture asks for a million of them. At(x, y) takes texel indices
  // from 0 to `size` (one past the last texel: its far edge).
  class TexelDirections {
   public:
    explicit TexelDirections(int size);
    gz::Vec3 At(int x, int y) const;

   private:
    std::vector<float> coord_;  // a texel index's coordinate on the square [-1, 1]
    std::vector<float> sin_gamma_, cos_gamma_;
  };

 private:
  HeadShapeDef def_;
  gz::Vec3 inverse_square_radii_;  // of the ellipsoid, for RadiusAlongUnit
};

}  // namespace grimzel
