#pragma once
// EyeControllerScript: the eyes' own life, on the object named "EyeTarget". Moving this object
// in its local space makes the eyes glance (the eye bones aim at it through their turning
// controllers); its routines blink and glance at random; it closes and reopens the eyelids on
// request; and in the grimace workshop a finger drags a pupil across its eyeball.
//
// Tweens carry the ids "CloseEye" and "OpenEye", so one kind can be stopped at once: closing
// stops every opening tween and the other way round.
//
// Eye gesture, in the grimace workshop (V3_InitialPos zero while idle):
//
//   frame | pointer   | what happens
//   ------+-----------+------------------------------------------------------------------------
//     1   | pressed   | V3_InitialPos = pointer; ray on HandlesLayer: a "pupil" is selected and
//         |           | PupilDrag starts; another hit keeps the finger; no hit: back to zero
//    2..  | held      | PupilDrag, at the end of each frame, puts the pupil under the finger
//     n   | released  | (in any workshop) V3_InitialPos zero, no pupil selected

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace grimzel {

class GameManagerScript;

class EyeControllerScript : public gz::Behaviour {
  GZ_COMPONENT(EyeControllerScript)
  EyeControllerScript() = default;
  EyeControllerScript(const EyeControllerScript&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<GameManagerScript> Sc_Manager;
  // The four eyelid handles (each with a Bone_controller): left lower, left upper, right lower,
  // right upper.
  gz::Ref<gz::GameObject> L_eye_bot;
  gz::Ref<gz::GameObject> L_eye_top;
  gz::Ref<gz::GameObject> R_eye_bot;
  gz::Ref<gz::GameObject> R_eye_top;
  gz::Ref<gz::GameObject> DebugSphere;

 private:
  // Saved local positions of the eyelid handles (same order), where opening brings them back.
  gz::Vec3 LB_start;
  gz::Vec3 LT_start;
  gz::Vec3 RB_start;
  gz::Vec3 RT_start;

 public:
  // The box of this object's local position.
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 0.0f;
  float top_Y = 0.0f;   // local height of a closed upper eyelid handle
  float bot_Y = 0.0f;   // local height of a closed lower eyelid handle
  bool CanLook = true;  // random glances are on
  bool B_PupilTouched = false;
  bool EyesClosed = false;  // closed and held closed

 private:
  bool EyesClosing = false;  // cleared when a re-closing tween completes

 public:
  uint32_t HandlesLayer = 0;  // layers a press is tested against for a pupil
  uint32_t EyeLayer = 0;      // layers of the eyeball colliders
  gz::Vec3 V3_InitialPos;     // screen point where the eye gesture began; zero when none
  gz::Ref<gz::Transform> T_PupilSelected;
  GZ_FIELDS(Sc_Manager, L_eye_bot, L_eye_top, R_eye_bot, R_eye_top, DebugSphere, minX, maxX, minY,
            maxY, minZ, maxZ, top_Y, bot_Y, CanLook, B_PupilTouched, EyesClosed, HandlesLayer,
            EyeLayer, V3_InitialPos, T_PupilSelected)

 private:
  gz::Ref<gz::Transform> T_LeftEyeball;   // "Left_Eye_Collider"
  gz::Ref<gz::Transform> T_RightEyeball;  // "Right_Eye_Collider"

 public:
  // ---- Eyelids ------------------------------------------------------------------------------
  // Closes the eyes and holds them closed; a blink (true) reopens them right after.
  void CloseEye(bool blink);
  // Reopens the eyes: to the saved positions, or to neutral in the makeup workshop.
  void OpenEye();
  void Blink();
  // Frees the eyelid handles from their boxes while they close (SetClamp) and back (ResetClamp).
  void SetClamp();
  void ResetClamp();
  void SaveEyepos();
  void ResetEyepos();
  // Pulls shut again the lids a finger opened while the eyes are held closed.
  void CheckEyelid();

  // ---- Glances and pupils -------------------------------------------------------------------
  void RandomLook();
  void PupilDragInitialisation();
  gz::Routine PupilDrag();
  gz::Routine DoLook();
  gz::Routine DoBlink();

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  int Workshop() const;
  void SetEyelidClamps(bool clamped);
};

}  // namespace grimzel
