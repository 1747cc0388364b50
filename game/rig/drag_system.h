#pragma once
// DragSystem: one finger drags one scene object, normally a face handle, on a plane facing the
// camera at the depth where it was picked. It also shows and hides the four mouth handle groups.
// It sits on the main camera's object beside the manager and runs before the late updates that
// clamp the handle and move its bone in the same frame.
//
// One finger on a handle, frame by frame (while no other gesture owns the finger):
//
//   frame | touches               | what happens
//   ------+-----------------------+-----------------------------------------------------------
//     1   | A began on a handle   | the ray through A picks it: LastController, B_StopSwipe,
//         |                       | dist and offset taken, dragging set
//     2   | A moved               | handle = world point under the pointer at dist, + offset
//     3   | A stationary          | nothing moves
//     4   | A ended               | an ended touch does not move; dragging cleared
//   or, after frame 3, a second finger:
//     4'  | A, B began            | two touches: dragging cleared
//     5'  | A held, B ended       | still two touches in this frame
//     6'  | A moved               | one touch, but it did not begin now: no pick, no drag
//
// While the swipe, the pupil drag or the mouth gesture owns the finger (its start point is not
// zero) the update does nothing at all, so a drag in progress freezes and resumes afterwards.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace grimzel {

class GameManagerScript;

class DragSystem : public gz::Behaviour {
  GZ_COMPONENT(DragSystem)
  DragSystem() = default;
  DragSystem(const DragSystem&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  gz::Ref<GameManagerScript> Sc_GameManager;
  float dist = 0.0f;      // camera to the hit point of the current drag
  bool dragging = false;  // a drag is in progress
  gz::Vec3 offset;        // the object's world position minus the touch's world point at pick
  gz::Ref<gz::Transform> toDrag;
  gz::Ref<gz::GameObject> LastController;  // picked last; kept after the drag ends
  // The four draggable mouth handles and their groups, filled by the manager's wiring.
  gz::Ref<gz::GameObject> MouthHandle;
  gz::Ref<gz::GameObject> SmileHandle;
  gz::Ref<gz::GameObject> GrinHandle;
  gz::Ref<gz::GameObject> ZigzagHandle;
  gz::Ref<gz::GameObject> Mouth;
  gz::Ref<gz::GameObject> Smile;
  gz::Ref<gz::GameObject> Grin;
  gz::Ref<gz::GameObject> Zigzag;
  uint32_t HandlesLayer = 0;  // layers a touch can pick
  bool AllEnabled = false;    // all four mouth groups are to be shown (whole-face moves)
  // The group a touch on a mouth handle leaves shown: 1 mouth, 2 smile, 3 grin, 4 zigzag.
  int MouthMode = 1;
  GZ_FIELDS(Sc_GameManager, dist, dragging, offset, toDrag, LastController, MouthHandle,
            SmileHandle, GrinHandle, ZigzagHandle, Mouth, Smile, Grin, Zigzag, HandlesLayer,
            AllEnabled, MouthMode)

  // ---- Mouth groups -------------------------------------------------------------------------
  void EnableAllMouth();
  void EnableMouth01();  // only the mouth group
  void EnableMouth02();  // only the smile group
  void EnableMouth03();  // only the grin group
  void EnableMouth04();  // only the zigzag group

  void Update() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  // The swipe, the pupil drag or the mouth gesture owns the finger.
  bool AnotherGestureOwnsFinger() const;
  void Pick(gz::Vec2 screen);
  void ShowMouthGroups();
  void ShowOnly(const gz::Ref<gz::GameObject>& group);
};

}  // namespace grimzel
