#pragma once
// Hair styles. A tuft is a bunch of soft curved spikes sprouting from the top of the head, the
// middle one curling forward over the forehead; curls are a cap of round bobbles. Both are
// made in the head's space, their roots sunk a little into the scalp so the hair can sway
// without lifting off.
//
// The hair is sub-mesh 0, drawn with the hair material that the shampoo dyes. A style with
// hair ties (the pigtails' bobbles) puts them in sub-mesh 1, drawn with HairTies(): a dye
// replaces only the first material, so the ties keep their colour. Given one material, a
// renderer draws the ties with it too (as hair).

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "engine/media/material.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

inline constexpr int kHairTiesSubMesh = 1;

std::shared_ptr<gz::Mesh> MakeHairMesh(const HeadShape& shape, const HairDef& hair,
                                       const Palette& colours);

// The ties' own material, in the character's collar colour (the mesh's ties are white).
std::shared_ptr<gz::Material> HairTies(const Palette& colours);

}  // namespace grimzel::models
