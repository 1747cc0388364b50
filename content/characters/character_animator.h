#pragma once
// The character's animator: the body's idle life on the base layer, and the face's ten float
// parameters, each on an additive layer of its own that blends between that parameter's two
// blend shapes (or none at 0). The face controllers write the parameters every frame; the
// layers turn them into shape weights, so any mix of the ten shapes the face at once.
//
//   layer          | state          | plays
//   ---------------+----------------+---------------------------------------------------------
//   0 Base Layer   | "bramko_idle"  | breathing and a gentle sway, looping ("PoseIdle" from
//                  |                | any state comes back here)
//   0 Base Layer   | "<id>_shower"  | arms up under the water, looping until "StopShower"
//                  | "<id>_shake",  | the reactions to "StopShower", "Shampoo", "ShampooOver"
//                  | "_shampoo" ... | and "Lamp": each plays once, then idles
//   1..10          | the parameter  | -1: the negative shape at 100, 0: nothing, +1: the
//                  |                | positive shape at 100 (linear in between)
//
// Every character's idle state carries the name "bramko_idle": the workshop's manager asks for
// that name whoever the character is. The reactions carry the character's own id.

#include <array>
#include <memory>

#include "content/characters/character_def.h"
#include "engine/anim/animator_controller.h"
#include "engine/math/vec.h"

namespace grimzel {

// ---- Names the animator and the workshop builder share -------------------------------------
inline constexpr const char* kIdleState = "bramko_idle";
inline constexpr const char* kPoseIdleTrigger = "PoseIdle";
// Paths below the character's root object (where the animator sits).
inline constexpr const char* kBodyPath = "Body";
inline constexpr const char* kLeftArmPath = "Body/LeftArm";
inline constexpr const char* kRightArmPath = "Body/RightArm";
inline constexpr const char* kHeadPivotPath = "HeadPivot";
inline constexpr const char* kHeadPath = "HeadPivot/Head";
inline constexpr const char* kMouthPath = "HeadPivot/Head/Mouth";
inline constexpr const char* kBrowsPath = "HeadPivot/Head/Brows";

// One face parameter and the two shapes it blends between, on the renderer at `path`.
struct FaceShapeBinding {
  const char* parameter;
  const char* path;
  const char* negative;  // shape at full weight when the parameter is -1
  const char* positive;  // shape at full weight when the parameter is +1
};
extern const std::array<FaceShapeBinding, 10> kFaceShapes;

// Where the idle animation's parts rest (local positions below their parents).
struct IdleRest {
  gz::Vec3 head_pivot;
  gz::Vec3 left_arm, right_arm;
  float arm_angle = 0.0f;  // degrees the arms hang out from the body
};

std::shared_ptr<gz::AnimatorController> MakeCharacterController(const CharacterDef& character,
                                                                const IdleRest& rest);

}  // namespace grimzel
