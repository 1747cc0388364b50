#pragma once
// Eyebrows: two soft bars lying on the forehead, one mesh, shaped by four blend shapes that the
// animator's "eyebrow_x" and "eyebrow_y" blend between:
//
//   shape        | parameter        | the brows...
//   -------------+------------------+-------------------------------------------
//   "BrowsUp"    | eyebrow_y = +1   | jump up, a little more arched (surprise)
//   "BrowsDown"  | eyebrow_y = -1   | sink towards the eyes
//   "BrowsAngry" | eyebrow_x = +1   | tilt, inner ends down
//   "BrowsSad"   | eyebrow_x = -1   | tilt, inner ends up
//
// Every shape is made by moving the brow on the face and laying it back onto the head's
// surface, so the brows stay on the forehead however the shapes mix.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

inline constexpr const char* kBrowsUp = "BrowsUp";
inline constexpr const char* kBrowsDown = "BrowsDown";
inline constexpr const char* kBrowsAngry = "BrowsAngry";
inline constexpr const char* kBrowsSad = "BrowsSad";

// Made in the head's space.
std::shared_ptr<gz::Mesh> MakeBrowMesh(const HeadShape& shape, const BrowDef& brows,
                                       const Palette& colours, const MeshDetail& detail = {});

}  // namespace grimzel::models
