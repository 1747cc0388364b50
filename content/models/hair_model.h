#pragma once
// Hair styles. A tuft is a bunch of soft curved spikes sprouting from the top of the head, the
// middle one curling forward over the forehead; curls are a cap of round bobbles. Both are
// made in the head's space, their roots sunk a little into the scalp so the hair can sway
// without lifting off.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

std::shared_ptr<gz::Mesh> MakeHairMesh(const HeadShape& shape, const HairDef& hair,
                                       const Palette& colours);

}  // namespace grimzel::models
