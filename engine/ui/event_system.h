#pragma once
// EventSystem: routes touches to what is under them. It runs in FramePhase::AfterInput, right
// after the UI system laid out the canvases and before Start and Update, so game code in Update
// already sees this frame's presses and clicks.
//
// Each frame, for each touch: the target is the topmost hit — UI first (canvases from the highest
// sorting order down, inside a canvas the last drawn first; only graphics that are raycast
// targets, not under a canvas group that turns blocking off, and only where the canvas's camera
// draws it: inside its viewport, its layer in the culling mask), then, when no UI graphic is hit,
// the nearest 3D collider on the main camera's ray (layers the camera sees). A blocking
// full-screen graphic (a loading cover) therefore swallows every touch.
//
// What a finger sends, frame by frame (A over a button B, then off it):
//
//   frame | touch             | events
//   ------+-------------------+-----------------------------------------------------------------
//     1   | began over B      | enter B (and each parent up to the canvas), down B
//     2   | moved, still on B | drag B when B has a drag handler and the finger went 10 px away
//     3   | moved off B       | exit B (and the parents the new target does not share)
//     4   | ended off B       | up B; no click (the release is not on B)
//   or 4  | ended over B      | up B, click B, exit B
//
// A down goes to the target or its nearest parent with a down handler (else the nearest with a
// click handler takes the press); the click goes to the same object, only if the release is over
// it. Enter and exit go to every object on the chain between the old and new targets. Drags begin
// after dragThreshold pixels; an object that takes the drag ends the press of another one (no
// click). Touches are "over" things only while down: a finger enters on its press and exits on
// its release.
//
// Selection: one object is selected at a time (a tapped control, an input field being typed
// into); a press elsewhere deselects it. The selected object gets OnUpdateSelected every frame.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"

namespace gz {

class UiSystem;
struct Touch;

class EventSystem : public System {
 public:
  explicit EventSystem(World& world);
  // The world's event system, made on first use (canvases and controls make it).
  static EventSystem& Of(World& world) { return world.GetSystem<EventSystem>(); }

  // ---- Settings ----------------------------------------------------------------------------
  bool enabled = true;          // off: no routing at all (pointers are forgotten)
  bool sendToColliders = true;  // look for 3D colliders when no UI is hit
  float dragThreshold = 10.0f;  // pixels a press moves before it is a drag

  // ---- Pointers ----------------------------------------------------------------------------
  // Whether a finger is over a UI graphic this frame; -1: the primary pointer (the first touch).
  bool IsPointerOverUI(int finger_id = -1) const;
  // The same for anything the event system hits (UI or a collider).
  bool IsPointerOverGameObject(int finger_id = -1) const;
  // The routing state of a finger down in this frame (or released in it); nullptr otherwise.
  const PointerEventData* pointer(int finger_id) const;

  // ---- Hit tests ---------------------------------------------------------------------------
  // The topmost target at a screen point, as routing would find it now.
  RaycastResult Raycast(Vec2 screen_point);
  // Every hit at the point, topmost first: each UI graphic hit, then the nearest collider.
  std::vector<RaycastResult> RaycastAll(Vec2 screen_point);

  // ---- Selection ---------------------------------------------------------------------------
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the current object (OnDeselect) and selects this one (OnSelect); null clears.
  void SetSelectedGameObject(GameObject* object);

  // ---- System ------------------------------------------------------------------------------
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::AfterInput); }
  int Order() const override { return 0; }
  void Run(FramePhase phase, World& world) override;

 private:
  struct Pointer {
    PointerEventData data;
    bool released = false;  // ended in the last frame processed: dropped at the next
  };
  void ProcessTouch(const Touch& touch, Pointer& p);
  void ProcessPress(PointerEventData& p);
  void ProcessRelease(PointerEventData& p);
  void ProcessDrag(PointerEventData& p);
  void HandleEnterExit(PointerEventData& p, GameObject* target);
  const Pointer* Find(int finger_id) const;
  // The topmost UI hit at the point, from the UI system's hit lists.
  RaycastResult RaycastUi(Vec2 screen_point, std::vector<RaycastResult>* all) const;
  RaycastResult RaycastColliders(Vec2 screen_point) const;
  void EnsureFreshLayout();

  World& world_;
  UiSystem& ui_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;  // inside SetSelectedGameObject: a nested call is refused
};

}  // namespace gz
