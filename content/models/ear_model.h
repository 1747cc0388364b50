#pragma once
// Ears: a flattened leaf (or a round shell) standing out from the side of the head, its flat
// side towards the camera with a pink inside. Each ear is made in its bone's space: the bone
// sits where the ear joins the head and rolls the ear about its z axis, so the ear's root is
// sunk in the head and no gap opens as it turns.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

enum class Side { Left = -1, Right = 1 };  // left and right as the camera sees the character

// Where the ear's bone sits in the head's space: just inside the head's surface at the side.
gz::Vec3 EarJoin(const HeadShape& shape, const EarDef& ear, Side side);
std::shared_ptr<gz::Mesh> MakeEarMesh(const EarDef& ear, const Palette& colours, Side side,
                                      const MeshDetail& detail = {});

}  // namespace grimzel::models
