#pragma once
// NewGrimaceSystem: in the grimace workshop the child shapes the mouth by touching it directly.
// It writes the local positions of the four mouth controllers, whose ConstraintControllers turn
// them into animator parameters.
//
//   one finger, right of the mouth's centre | up: right corner (mouth x); outwards: right grin
//   one finger, left of it                  | up: left corner (mouth y); outwards: left grin
//   two fingers, spreading or pinching      | smile (side by side: x; one above the other: y)
//   two fingers, travelling together        | zigzag height
//
// A tenth of the screen height moves a value by 1. Gesture, frame by frame:
//
//   frame | pointer / touches            | what happens
//   ------+------------------------------+--------------------------------------------------
//     1   | pressed on the mouth         | V3_StartPos set, start values saved, side taken,
//         |                              | MoveMouthAdaptable starts and runs once at once
//    2..  | one finger held              | one-finger shaping, once per frame
//     k   | a second finger lands        | V3_SecondStartPos; two-finger, mode undecided
//    k..  | their distance moves > 1 px  | mode decided once: smile (1) or zigzag (0)
//     m   | one finger left of two       | the routine ends; the shape stays
//     n   | released (in any workshop)   | masks closed, the mouth sound stopped; in the
//         |                              | grimace workshop the face is stored as the
//         |                              | remembered grimace
//
// While V3_StartPos is not zero the gesture owns the finger: handle dragging and the swipe keep
// out.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace grimzel {

class ChooseMouthMode;
class GameManagerScript;

class NewGrimaceSystem : public gz::Behaviour {
  GZ_COMPONENT(NewGrimaceSystem)
  NewGrimaceSystem() = default;
  NewGrimaceSystem(const NewGrimaceSystem&) = default;

  // ---- Fields, in declared order (positions are screen pixels unless said otherwise) -------
  gz::Ref<GameManagerScript> Sc_GameManager;
  gz::Ref<ChooseMouthMode> Sc_MouthMode;
  uint32_t Lm_Mouth = 0;  // layer of the mouth's touch collider
  gz::Vec3 V3_StartPos;   // the first finger when the gesture began; zero when none runs

 private:
  int FistTouchIndex = -1;

 public:
  gz::Vec3 V3_SecondStartPos;  // the second finger when it landed; zero until then

 private:
  int SecondTouchIndex = -1;

 public:
  int I_MouthMode = -1;  // two fingers: -1 undecided, 0 zigzag, 1 smile
  // The mouth collider's centre on screen, taken at the first press that hits it and kept.
  gz::Vec3 V3_ColliderScreenCenter;
  gz::Ref<gz::Transform> Trs_Collider;  // the mouth's touch collider
  gz::Vec3 ColliderStartPos;            // its local position at start
  // Controller values when the gesture began.
  float F_LastSmileXValue = 0.0f, F_LastSmileYValue = 0.0f;
  float F_LastGrinRightValue = 0.0f, F_LastGrinLeftValue = 0.0f;
  float F_LastZigZagYValue = 0.0f;
  float F_LastMouthXValue = 0.0f, F_LastMouthYValue = 0.0f;
  // The controllers' maxima, read at start.
  float F_SmileXMaxValue = 1.0f, F_SmileYMaxValue = 1.0f;
  float F_GrinXMaxValue = 1.0f, F_GrinYMaxValue = 1.0f;
  // Current values.
  float F_GrinRightValue = 0.0f, F_GrinLeftValue = 0.0f;
  float F_ZigZagYMaxValue = 1.0f;
  float F_ZigZagYValue = 1.0f;
  float F_MouthXMaxValue = 1.0f, F_MouthYMaxValue = 1.0f;
  float F_MouthXValue = 0.0f, F_MouthYValue = 0.0f;  // right corner, left corner

 private:
  bool RightOfMouth = false;  // the gesture began right of the collider's centre

 public:
  std::vector<gz::Vec3> LastPoints;  // pointer positions of the gesture's last five frames
  GZ_FIELDS(Sc_GameManager, Sc_MouthMode, Lm_Mouth, V3_StartPos, V3_SecondStartPos, I_MouthMode,
            V3_ColliderScreenCenter, Trs_Collider, ColliderStartPos, F_LastSmileXValue,
            F_LastSmileYValue, F_LastGrinRightValue, F_LastGrinLeftValue, F_LastZigZagYValue,
            F_LastMouthXValue, F_LastMouthYValue, F_SmileXMaxValue, F_SmileYMaxValue,
            F_GrinXMaxValue, F_GrinYMaxValue, F_GrinRightValue, F_GrinLeftValue, F_ZigZagYMaxValue,
            F_ZigZagYValue, F_MouthXMaxValue, F_MouthYMaxValue, F_MouthXValue, F_MouthYValue,
            LastPoints)

 private:
  bool SoundLauched = false;

 public:
  // ---- Operations ---------------------------------------------------------------------------
  // Takes the smile, mouth and zigzag controllers' positions, and the grin as the last gesture
  // left it, as the start of the next gesture.
  void SaveMouthPos();
  static bool PointIsRightOfPoint(gz::Vec3 PointChecked, gz::Vec3 BasePoint);
  // Bounds a value to [-Maxvalue, Maxvalue]; NaN becomes 0.
  static float CheckFloatBorder(float ActualValue, float Maxvalue);
  static bool CheckIfAllTheSame(const std::vector<gz::Vec3>& ListToCheck);
  gz::Routine MoveMouthAdaptable();

  void Start() override;
  void Update() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  // One run of the gesture routine; false when the routine is to end.
  bool ShapeTwoFingers();
  void ShapeOneFinger();
  void EndGesture(bool store_face);
  float Unit() const;  // a tenth of the screen height, in pixels
};

}  // namespace grimzel
