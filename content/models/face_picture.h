#pragma once
// The face's initial picture: the skin with rosy cheeks and a few freckles over them, painted
// in the face's texture layout (head_shape.h). Painting starts from it and the sponge returns
// to it; the head's material shows it.
//
// What colour a point of the head gets is one rule (FaceColours); the picture is that rule
// at every texel's point. Everything but the cheeks is bare skin, so the painter works the
// rule out only in the tiles of texels a spot can reach and leaves the rest as the skin it
// starts from.

#include <cstdint>
#include <vector>

#include "content/characters/character_def.h"
#include "engine/image/image.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace grimzel::models {

class FaceColours {
 public:
  explicit FaceColours(const CharacterDef& character);

  // A round spot of colour over the skin. Beyond `reach` from its centre it leaves the skin
  // as it is, and At gives the bare skin at a point out of reach of every spot.
  struct Spot {
    gz::Vec3 centre;
    float reach;
  };
  std::vector<Spot> Spots() const;
  // A set of spots: bit i for Spots()[i].
  using SpotSet = uint32_t;
  static constexpr SpotSet kAllSpots = ~SpotSet{0};

  // The colour at a point of the head's surface (in the head's space), opaque. Spots not in
  // `near` are taken to be out of reach of the point and are not looked at.
  gz::Color At(gz::Vec3 surface_point, SpotSet near = kAllSpots) const;
  gz::Color Skin() const { return skin_; }

 private:
  gz::Color skin_, blush_, freckle_;
  gz::Vec3 cheeks_[2];
  float cheek_reach_;
  std::vector<gz::Vec3> freckles_;
};

// `size` × `size` texels, RGBA8, opaque: FaceColours::At at each texel's point of the head.
gz::Image PaintFacePicture(const CharacterDef& character, int size);

}  // namespace grimzel::models
