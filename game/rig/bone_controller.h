#pragma once
// Bone_controller: a face handle that drives one bone of the head directly (nose, eyelids,
// ears). Every frame after animation it:
//
//   1. makes the handle pickable only while the face may be manipulated, and visible only while
//      the handles are shown;
//   2. keeps the handle inside its hard box (the nose's box is enlarged);
//   3. springs a released handle back into its soft box: 0.35 s, OutElastic;
//   4. moves the bone onto the handle, or turns it (eyelid tilt, ear roll, aim at offset_obj);
//   5. makes the eyes' look target follow the handle being manipulated;
//   6. (only while manipulation is on) applies the developer keys, and
//   7. starts the handle's manipulation sound when it moves and stops it once it has held still
//      for five frames.
//
// Boxes, in the handle's parent's local space (x and z alike; "min/5" is min divided by 5):
//
//   box   | ordinary y   | nose y              | x                    | nose x
//   ------+--------------+---------------------+----------------------+----------------------
//   hard  | [minY, maxY] | [2 minY, 2 maxY]    | [minX, maxX]         | [2 minX, maxX - minX]
//   soft  | [minY, maxY] | [minY - minY/5,     | [minX - minX/5,      | same as ordinary
//         |              |  maxY - maxY/5]     |  maxX + minX/5]      |
//
// For a box symmetric about zero the soft x range is four fifths of the box ([-1, 1] gives
// [-0.8, 0.8]); for [0.5, 1.5] it is [0.4, 1.6], so such a handle never springs back in x.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace grimzel {

class GameManagerScript;

class Bone_controller : public gz::Behaviour {
  GZ_COMPONENT(Bone_controller)
  Bone_controller() = default;
  Bone_controller(const Bone_controller&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<gz::GameObject> bone;        // the bone this handle drives
  gz::Ref<gz::GameObject> offset_obj;  // what a turning (non-eyelid) bone aims at
  bool rotation = false;               // false: the bone copies the handle's world position
  bool EyeLid = false;    // with rotation: tilt about local x by -100 x the handle's height
  bool isNose = false;    // enlarged hard box, narrowed soft y range
  bool LeftEar = false;   // with rotation: roll about local z, factor -50
  bool RightEar = false;  // with rotation: roll about local z, factor +50
  float minY = 0.0f, maxY = 0.0f, minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  bool isClamped = true;    // the hard clamp and the spring-back are active
  bool MovingEyes = false;  // the look-target glide of this handle is running
  int SoundID = -1;         // manipulation sound: 0 ear, 1 nose, 2 eyelid, 3 eyebrow, 4 mouth
  int ControllerID = 0;     // developer keys: 6 to 12 (see KeyboardContoller)
  std::vector<gz::Vec3> LastPoints;  // local positions of the last five frames, oldest first
  bool SoundLauched = false;
  GZ_FIELDS(bone, offset_obj, rotation, EyeLid, isNose, LeftEar, RightEar, minY, maxY, minX, maxX,
            minZ, maxZ, isClamped, MovingEyes, SoundID, ControllerID, LastPoints, SoundLauched)

  // ---- Operations ---------------------------------------------------------------------------
  void Clamped();      // completion of the spring-back
  void SetMoveEyes();  // completion of the look-target glide
  static bool CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck);
  // Held keys nudge the handle by 0.01 a frame:
  //   ControllerID | up / down keys (y)      | right / left keys (x)
  //   6            | Q / W                   | Z / A
  //   7 .. 12      | S/X, D/C, F/V, G/B, H/N, J/comma
  void KeyboardContoller();

  // The two boxes of step 2 and 3.
  gz::Vec3 HardClamp(gz::Vec3 p) const;
  gz::Vec3 SoftClamp(gz::Vec3 p) const;

  void LateUpdate() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void MoveBone();
  void FollowWithLookTarget(GameManagerScript& manager);
};

}  // namespace grimzel
