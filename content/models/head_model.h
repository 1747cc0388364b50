#pragma once
// The paintable head: a closed mesh made from the head's shape, laid out in the face's texture
// layout (head_shape.h), and its initial picture — the skin with rosy cheeks and a few freckles,
// which painting starts from and the sponge returns to.
//
// The mesh's rings run around the axis through the middle of the face, so the face's centre
// is a pole and the seam of the rings falls at the back of the head. Its one blend shape,
// "CheeksPuff", rounds the cheeks up for a wide smile.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"
#include "engine/media/texture_2d.h"

namespace grimzel::models {

inline constexpr const char* kCheeksPuff = "CheeksPuff";

struct HeadMeshDef {
  int rings = 32;     // from the face's centre to the back of the head
  int segments = 64;  // around
};

// The light head for slow devices: a quarter of the detailed one's vertices on the same
// surface, texture layout and blend shapes.
inline constexpr HeadMeshDef kLightHead{.rings = 16, .segments = 32};

// The detailed head at `detail`, never lighter than the light one. The rings stay even, so one
// lies on the silhouette seen from the front, and the segments a multiple of four, so no edge
// lies in the face's middle planes.
inline HeadMeshDef DetailedHead(const MeshDetail& detail) {
  const HeadMeshDef full;
  return {.rings = detail.Count(full.rings, kLightHead.rings, 2),
          .segments = detail.Count(full.segments, kLightHead.segments, 4)};
}

std::shared_ptr<gz::Mesh> MakeHeadMesh(const HeadShape& shape, const HeadMeshDef& def = {});

// The face's texture: its initial picture (face_picture.h), `size` × `size` texels.
std::shared_ptr<gz::Texture2D> MakeFaceTexture(const CharacterDef& character, int size = 1024);

}  // namespace grimzel::models
