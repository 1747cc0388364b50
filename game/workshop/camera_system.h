#pragma once
// CameraSystem: the camera rig of the workshop scene. The navigator writes `way` ("go start",
// "go end", "go selfie") as workshops open and close; every frame the main camera glides there
// with a critically damped spring, or jumps for the selfie.
//
//   way          target          motion
//   "go end"     end_point       glide (the usual view of the head)
//   "go start"   start_point     glide (the pose workshop)
//   "go close"   Close_View      glide
//   "go mid"     Mid_View        glide
//   "go selfie"  Selfie_View     jump
//   anything else                none
//
// A glide aims at its viewpoint shifted by HeadDifference (how far the head has moved since the
// start; the head is the hair system's HeadParent) but reports arrival against the bare viewpoint, so while the head is off its origin the
// camera keeps settling on the shifted point and `way` keeps its value.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace grimzel {

class GameManagerScript;

class CameraSystem : public gz::Behaviour {
  GZ_COMPONENT(CameraSystem)
  CameraSystem() = default;
  CameraSystem(const CameraSystem&) = default;

  gz::Ref<GameManagerScript> Sc_GameManager;
  float rotSpeed = 2.5f;
  gz::Ref<gz::GameObject> MainCamera;
  gz::Ref<gz::GameObject> start_point;
  gz::Ref<gz::GameObject> end_point;
  gz::Ref<gz::GameObject> Close_View;
  gz::Ref<gz::GameObject> Mid_View;
  gz::Ref<gz::GameObject> Selfie_View;
  float time = 0.3f;  // the glide's smoothing time, seconds
  std::string way = "none";
  gz::Vec3 velocity;
  gz::Vec3 HeadDifference;
  gz::Vec3 V3_HeadOrigin;
  GZ_FIELDS(Sc_GameManager, rotSpeed, MainCamera, start_point, end_point, Close_View, Mid_View,
            Selfie_View, time, way, velocity, HeadDifference, V3_HeadOrigin)

  void go(std::string input_way) { way = std::move(input_way); }
  // Measures the head's offset from its origin 0.1 s later, once the pose has settled.
  void SetHeadPosition();
  void FadeOut() {}

  // One critically damped step from `current` towards `goal` (no speed limit); a step that would
  // pass the goal stops on it with no velocity left.
  static gz::Vec3 SmoothStep(gz::Vec3 current, gz::Vec3 goal, gz::Vec3& velocity, float smooth_time, float dt);

  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  // True when this frame's glide towards `target` is done (way becomes "none").
  bool Glide(gz::GameObject& target);
  // The head the rig follows: the hair system's head, the one its foam hangs on, reached through
  // the manager. Missing, it says so and gives none: the rig then keeps the offset it has.
  gz::Transform* Head(const char* when) const;
  gz::Routine MeasureHead();
};

}  // namespace grimzel
