#pragma once
// Where everything of a character's face sits, worked out once from its description: the
// character's meshes and its face rig are placed from the same numbers, so a handle always
// lies over the part it moves. All positions are in the head's space (see character_def.h).

#include "content/characters/character_def.h"
#include "content/models/ear_model.h"
#include "content/models/head_shape.h"
#include "engine/math/vec.h"

namespace grimzel::workshop {

struct EyeLayout {
  gz::Vec3 centre;      // the eyeball's centre
  gz::Vec3 lid_top;     // the upper lid's drag handle, in front of the lid's edge
  gz::Vec3 lid_bottom;  // the lower lid's drag handle
  gz::Vec3 no_drag;     // the blocker over the pupil
};

struct EarLayout {
  gz::Vec3 join;    // the ear's bone
  gz::Vec3 handle;  // in front of the ear, level with its bone
};

struct FaceLayout {
  EyeLayout eyes[2];  // [0] left, [1] right, as the camera sees them
  EarLayout ears[2];
  gz::Vec3 mouth;         // the middle of the mouth's opening
  gz::Vec3 mouth_handle;  // below the lower lip
  gz::Vec3 brow_handle;   // between the brows
  gz::Vec3 look_target;   // where the eyes look when nothing draws them
};

FaceLayout ComputeFaceLayout(const CharacterDef& character, const HeadShape& shape);

// ---- Fixed proportions of the rig ----------------------------------------------------------
// One unit of a shape controller's position (one unit of its animator parameter) is this many
// units of the head's space: a drag of about a tenth of the screen takes a shape across.
inline constexpr float kShapeUnit = 0.55f;
// The eyelid handles' parents are scaled so that the lid's full travel (0.3 of the handle's
// local height, 30 degrees of the lid's turn) is a comfortable drag.
inline constexpr float kLidHandleScale = 2.0f;
// The look target's parent: the eyes' random glances (a tenth of a unit of the target's local
// position) then turn the eyes by a few degrees.
inline constexpr float kLookScale = 2.5f;
inline constexpr float kLookDistance = 1.6f;  // in front of the eyes' centres

}  // namespace grimzel::workshop
