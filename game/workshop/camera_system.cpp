/*
 * Moves the main camera by polling a string: each frame Update compares `way` with the known
 * destinations and either takes one spring step or jumps. The glides share one `velocity`, so a
 * change of destination in mid-flight carries the current speed along. Start records where the
 * head is, and MeasureHead later subtracts that origin to get the offset the glides add to their
 * goals.
 */
#include "game/workshop/camera_system.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/time.h"
#include "game/paint/hair_system_script.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

namespace {
constexpr float kArrived = 0.00001f;
}

// With smooth_time 0.3, dt 0.02, distance 1 and no velocity: omega is 6.67, x 0.133 and k 0.875,
// so the distance left is about 0.992 and the velocity about -0.778.
gz::Vec3 CameraSystem::SmoothStep(gz::Vec3 current, gz::Vec3 goal, gz::Vec3& velocity, float smooth_time,
                                  float dt) {
  // The floor keeps the division below finite when the time is zero or negative.
  const float s = std::max(smooth_time, 0.0001f);
  const float omega = 2.0f / s;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const gz::Vec3 d = current - goal;
  const gz::Vec3 t = (velocity + d * omega) * dt;
  velocity = (velocity - t * omega) * k;
  gz::Vec3 p = goal + (d + t) * k;
  // Positive only when the step lands beyond the goal: from 0 towards 1, landing on 1.1 gives 1 *
  // 0.1.
  if (gz::Vec3::Dot(goal - current, p - goal) > 0.0f) {
    p = goal;
    velocity = gz::Vec3::Zero();
  }
  return p;
}

// Each link is tested before the next is followed, so a missing manager, hair system or head ends
// in the same warning; `when` only names the caller in it.
gz::Transform* CameraSystem::Head(const char* when) const {
  const GameManagerScript* manager = Sc_GameManager.Get();
  const HairSystemScript* hair = manager ? manager->Sc_HairSystem.Get() : nullptr;
  gz::GameObject* head = hair ? hair->HeadParent.Get() : nullptr;
  if (!head) {
    gz::Log::Warning(std::string("CameraSystem.") + when +
                     ": no head to follow (the hair system has no HeadParent); the viewpoints keep the offset "
                     "they have");
    return nullptr;
  }
  return &head->transform();
}

void CameraSystem::Start() {
  // Without a head the origin stays zero, and the glide to the usual view still starts.
  if (gz::Transform* head = Head("Start")) V3_HeadOrigin = head->position();
  way = "go end";
}

bool CameraSystem::Glide(gz::GameObject& target) {
  gz::Transform& camera = MainCamera->transform();
  const gz::Vec3 at = target.transform().position();
  if (gz::Vec3::Distance(camera.position(), at) < kArrived) return true;
  camera.SetPosition(SmoothStep(camera.position(), at + HeadDifference, velocity, time, gz::Component::time().deltaTime));
  return false;
}

void CameraSystem::Update() {
  const std::pair<const char*, gz::Ref<gz::GameObject> CameraSystem::*> glides[] = {
      {"go end", &CameraSystem::end_point},
      {"go start", &CameraSystem::start_point},
      {"go close", &CameraSystem::Close_View},
      {"go mid", &CameraSystem::Mid_View}};
  // Glide runs only for the row that matches `way`; after an arrival "none" matches no later row.
  for (const auto& [name, target] : glides)
    if (way == name && Glide(*(this->*target))) way = "none";
  if (way == "go selfie") {
    gz::Transform& camera = MainCamera->transform();
    const gz::Vec3 at = Selfie_View->transform().position();
    // The jump takes two frames: the first moves the camera and keeps `way`, the next finds the
    // distance gone and clears it.
    if (gz::Vec3::Distance(camera.position(), at) >= kArrived) {
      camera.SetPosition(at);
      return;
    }
    way = "none";
  }
}

void CameraSystem::SetHeadPosition() { StartCoroutine(MeasureHead(), "MeasureHead"); }

gz::Routine CameraSystem::MeasureHead() {
  co_await gz::WaitForSeconds{0.1f};
  // An origin at height 1 and a head now at 1.5 give an offset of 0.5 upwards. The selfie jump
  // ignores it.
  if (gz::Transform* head = Head("SetHeadPosition")) HeadDifference = head->position() - V3_HeadOrigin;
}

void CameraSystem::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_GameManager);
  for (gz::Ref<gz::GameObject>* r : {&MainCamera, &start_point, &end_point, &Close_View, &Mid_View, &Selfie_View})
    remap(*r);
}

}  // namespace grimzel
