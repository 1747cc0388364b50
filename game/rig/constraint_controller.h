#pragma once
// ConstraintController: an invisible controller whose local x and y, kept in a box, become the
// two animator parameters of one face shape (mouth, smile, grin, zigzag or eyebrow). Its drag
// proxy (ConstraintHandler) and the mouth gestures move it; every frame after animation it
// clamps itself, springs back into its soft box once no single finger holds it, lets the eyes
// look at it while its proxy is dragged, writes the animator, and plays its manipulation sound.
//
//   MouthMode | parameter of x | parameter of y
//   ----------+----------------+----------------
//   1         | "mouth_x"      | "mouth_y"
//   2         | "smile_x"      | "smile_y"
//   3         | "grin_x"       | "grin_y"
//   4         | "zigzag_x"     | "zigzag_y"
//   5         | "eyebrow_x"    | "eyebrow_y"
//
// The soft box is nine tenths of the box: x in [minX - minX/10, maxX - maxX/10], y alike; z is
// held at 0 (its range is never set).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {
class Animator;
}

namespace grimzel {

class GameManagerScript;

class ConstraintController : public gz::Behaviour {
  GZ_COMPONENT(ConstraintController)
  ConstraintController() = default;
  ConstraintController(const ConstraintController&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<gz::Animator> Bramko_anim;
  int MouthMode = 0;  // the shape driven: 1 mouth, 2 smile, 3 grin, 4 zigzag, 5 eyebrow
  float minY = 0.0f, maxY = 0.0f, minX = 0.0f, maxX = 0.0f;

 private:
  float minZ = 0.0f, maxZ = 0.0f;
  bool isClamped = false;  // set at start: clamping and spring-back are active
  bool MovingEyes = false;

 public:
  int SoundID = -1;  // -1: no sound and no developer keys
  std::vector<gz::Vec3> LastPoints;
  GZ_FIELDS(Bramko_anim, MouthMode, minY, maxY, minX, maxX, SoundID, LastPoints)

 private:
  bool SoundLauched = false;

 public:
  // ---- Operations ---------------------------------------------------------------------------
  void Clamped();
  void SetMoveEyes();
  static bool CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck);
  // The animator parameters of a mouth mode; null names for a mode that drives nothing.
  struct Parameters {
    const char* x;
    const char* y;
  };
  static Parameters ParametersOf(int mouth_mode);

  void Start() override;
  void LateUpdate() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void FollowWithLookTarget(GameManagerScript& manager);
  void ApplyDeveloperKeys();
};

}  // namespace grimzel
