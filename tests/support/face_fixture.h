#pragma once
// A small workshop face for game tests: the main camera with the manager, the navigator and the
// drag system; the fourteen face controllers under their scene names; the five shape handles,
// the mouth groups, the eye target with its eyeballs and pupils, the mouth's touch collider and
// mask row, an animator with the ten face parameters, the sound facade with looping stretch
// sounds, and a loader. Nothing is stepped: the first Step runs every Start (the wiring first).
//
//   grimzel::test::Face face;           // grimace workshop, manipulation on
//   face.h.Step();
//   face.h.Drag(0, face.Screen(*face.nose), face.Screen(*face.nose) + gz::Vec2{0, 300});
//
// World layout (camera at z = -10 looking along +z, 720 x 1280, 60 degrees): the face lies
// around the origin, handles in front of it (z < 0). Every handle's parent sits at the handle's
// rest point, so each box is around the handle's local zero.

#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/layer_mask.h"
#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "tests/support/harness.h"

namespace grimzel {
class Bone_controller;
class ChooseMouthMode;
class ConstraintController;
class ConstraintHandler;
class DragSystem;
class EyeController;
class EyeControllerScript;
class GameManagerScript;
class LoadManager;
class MenusAnimationsManager;
class NewGrimaceSystem;
class SoundManager;
}  // namespace grimzel

namespace grimzel::test {

inline constexpr int kHandlesLayer = 8;  // face handles, picked by the drag system
inline constexpr int kPupilLayer = 9;    // pupils, picked by the eye gesture
inline constexpr int kEyeLayer = 11;     // eyeballs, under the dragged pupil
inline constexpr int kMouthLayer = 12;   // the mouth's touch collider
// Where the stretch sounds, the click and the masks' states live.
inline constexpr const char* kStretchEvent = "event:/Test/Stretch";
inline constexpr const char* kClickEvent = "event:/Test/Click";

struct FaceOptions {
  float dt = 1.0f / 60.0f;  // 0.02 runs exactly one fixed step a frame
  int workshop = 1;         // the navigator's ActualWorkshop
  bool can_modify = true;
  bool show_handles = false;
  bool effects_on = true;  // the sound facade's switch
};

class Face {
 public:
  explicit Face(FaceOptions options = {});
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  gz::test::Harness h;

  // ---- The main camera's object -------------------------------------------------------------
  gz::Camera* camera = nullptr;
  GameManagerScript* manager = nullptr;
  MenusAnimationsManager* navigator = nullptr;
  DragSystem* drag = nullptr;

  // ---- Face -----------------------------------------------------------------------------
  gz::Animator* animator = nullptr;  // "Character": the ten floats, "bramko_idle", "PoseIdle"
  gz::GameObject* nose = nullptr;    // "NoseController": Bone_controller, nose box [-1, 1]^3
  gz::GameObject* nose_bone = nullptr;
  gz::GameObject* lids[4] = {};  // left lower, left upper, right lower, right upper
  gz::GameObject* lid_bones[4] = {};
  gz::GameObject* ears[2] = {};  // left, right
  gz::GameObject* ear_bones[2] = {};
  gz::GameObject* eyes[2] = {};  // "L_Eye_Controller", "R_Eye_Controller"
  // The five shape controllers and their drag proxies: eyebrow, mouth, smile, grin, zigzag.
  gz::GameObject* controllers[5] = {};
  gz::GameObject* handles[5] = {};
  gz::GameObject* groups[4] = {};  // "MouthHandleParent" ... "ZigzagHandleParent"
  gz::GameObject* eye_target = nullptr;
  EyeControllerScript* eyes_script = nullptr;
  gz::GameObject* eyeballs[2] = {};  // "Left_Eye_Collider", "Right_Eye_Collider"
  gz::GameObject* pupils[2] = {};    // "L_Pupil", "R_Pupil", tagged "pupil"
  gz::GameObject* mouth_collider = nullptr;
  NewGrimaceSystem* grimace = nullptr;
  ChooseMouthMode* masks = nullptr;
  gz::Animator* mask_animators[4] = {};  // states "closed" and "open"
  SoundManager* sound = nullptr;
  LoadManager* loader = nullptr;

  // ---- Reading the scene ---------------------------------------------------------------------
  // Where an object is seen on screen (pixels).
  gz::Vec2 Screen(const gz::GameObject& object) const;
  // A screen point where a touch hits nothing.
  gz::Vec2 EmptySpot() const { return {40.0f, 40.0f}; }
  // The stretch sound of a manipulation id (0 ear .. 4 mouth) is playing.
  bool SoundPlaying(int id) const;
  Bone_controller& Bone(gz::GameObject& handle) const;
  ConstraintController& Constraint(int index) const;

  // ---- Layout ----------------------------------------------------------------------------
  static constexpr uint32_t kHandlesMask = gz::LayerBit(kHandlesLayer);
};

}  // namespace grimzel::test
