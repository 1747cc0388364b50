#pragma once
// The nose: a round ball on the middle of the face, skinned to two bones — the head (0) and
// the nose's own bone (1), which follows the nose handle. The front of the ball belongs to the
// nose bone and the back, sunk in the face, mostly to the head, so a pulled nose stretches like
// soft rubber instead of sliding off the face.
//
// Made in the head's space: put its renderer on an object at the head's origin.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

struct NoseModel {
  std::shared_ptr<gz::Mesh> mesh;  // bone weights and bind poses set
  gz::Vec3 bone;                   // the nose bone's rest position, just off the tip
};

NoseModel MakeNose(const HeadShape& shape, const NoseDef& nose, const Palette& colours,
                   const MeshDetail& detail = {});

}  // namespace grimzel::models
