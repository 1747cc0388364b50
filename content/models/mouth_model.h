#pragma once
// The mouth: an open cartoon smile lying on the face — lips around a dark inside with a row of
// teeth under the upper lip and a tongue at the bottom — and the sixteen blend shapes that the
// animator's mouth parameters blend between (two per parameter, one for each sign):
//
//   parameter  | -1              | +1            | what the child sees
//   -----------+-----------------+---------------+-----------------------------------------
//   mouth_x    | MouthRightDown  | MouthRightUp  | the right corner sinks or rises
//   mouth_y    | MouthLeftDown   | MouthLeftUp   | the left corner likewise
//   smile_x    | SmileNarrow     | SmileWide     | a little "o", or a wide beaming smile
//   smile_y    | SmileTall       | SmileFlat     | opened up tall, or pressed to a thin line
//   grin_x     | GrinLeftIn      | GrinLeft      | the left side pulled in, or stretched out
//   grin_y     | GrinRightIn     | GrinRight     | the right side likewise
//   zigzag_x   | TiltLeft        | TiltRight     | the whole mouth slants
//   zigzag_y   | ZigzagDown      | ZigzagUp      | the lips go wavy, one way or the other
//
// "Left" and "right" are as the camera sees the face. The shapes are made so that any mix of
// them at full weight leaves the lips apart and in order: the upper lip never crosses below
// the lower one, and the mouth never folds over sideways.
//
// Made in the head's space: put its renderer on an object at the head's origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "content/characters/character_def.h"
#include "content/models/head_shape.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

inline constexpr const char* kMouthRightUp = "MouthRightUp";
inline constexpr const char* kMouthRightDown = "MouthRightDown";
inline constexpr const char* kMouthLeftUp = "MouthLeftUp";
inline constexpr const char* kMouthLeftDown = "MouthLeftDown";
inline constexpr const char* kSmileWide = "SmileWide";
inline constexpr const char* kSmileNarrow = "SmileNarrow";
inline constexpr const char* kSmileTall = "SmileTall";
inline constexpr const char* kSmileFlat = "SmileFlat";
inline constexpr const char* kGrinLeft = "GrinLeft";
inline constexpr const char* kGrinLeftIn = "GrinLeftIn";
inline constexpr const char* kGrinRight = "GrinRight";
inline constexpr const char* kGrinRightIn = "GrinRightIn";
inline constexpr const char* kTiltLeft = "TiltLeft";
inline constexpr const char* kTiltRight = "TiltRight";
inline constexpr const char* kZigzagUp = "ZigzagUp";
inline constexpr const char* kZigzagDown = "ZigzagDown";

// Which vertices edge the opening, column by column from the left corner to the right one:
// what a check of the lips' order reads.
struct MouthLayout {
  std::vector<uint32_t> upper;  // the upper lip's inner edge
  std::vector<uint32_t> lower;  // the lower lip's inner edge
};

struct MouthModel {
  std::shared_ptr<gz::Mesh> mesh;
  MouthLayout layout;
};

MouthModel MakeMouth(const HeadShape& shape, const MouthDef& mouth, const Palette& colours);

}  // namespace grimzel::models
