/*
 * Bounds and compares positions, starts or stops a manipulation sound from a short position
 * history, and finds the main camera and its manager. The history and the launched flag belong to
 * the caller, so nothing is kept here between calls. The two scene lookups throw when nothing is
 * found, so they can return references.
 */
#include "game/rig/rig_common.h"

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/media/mesh_renderer.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel::rig {

gz::Vec3 ClampToBox(gz::Vec3 p, const Box& box) {
  // A plain clamp lets NaN through (every comparison with it is false).
  const auto clamp = [](float v, float lo, float hi) {
    // In a box from 1 to 2, NaN becomes 0 and then 1.
    return gz::Clamp(std::isnan(v) ? 0.0f : v, lo, hi);
  };
  return {clamp(p.x, box.min.x, box.max.x), clamp(p.y, box.min.y, box.max.y),
          clamp(p.z, box.min.z, box.max.z)};
}

bool AnyAxisDiffers(gz::Vec3 a, gz::Vec3 b) {
  return !gz::Approximately(a.x, b.x) || !gz::Approximately(a.y, b.y) ||
         !gz::Approximately(a.z, b.z);
}

bool IsFinite(gz::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool AllTheSame(const std::vector<gz::Vec3>& points) {
  // An empty list skips the loop, so front() is never called on it.
  for (const gz::Vec3& p : points)
    if (p != points.front()) return false;
  return true;
}

void RecordPoint(std::vector<gz::Vec3>& points, gz::Vec3 newest) {
  points.push_back(newest);
  // One erase per push is enough only while the list arrives with at most kStillFrames points.
  if (points.size() > static_cast<size_t>(kStillFrames)) points.erase(points.begin());
}

void StepManipulationSound(std::vector<gz::Vec3>& points, bool& launched, gz::Vec3 newest,
                           int sound_id) {
  RecordPoint(points, newest);
  // After A then B starts the sound, B must be recorded five times in all before A drops out and
  // the sound stops.
  if (AllTheSame(points)) {
    if (launched) {
      Sound().StopManipulationSound(sound_id);
      launched = false;
    }
  } else if (!launched) {
    // The facade declines when effects are off or nothing is held; it is not asked again until the
    // points have been still.
    Sound().PlayManipulationSound(sound_id);
    launched = true;
  }
}

SoundManager& Sound() { return *SoundManager::instance; }

gz::Camera& MainCamera(gz::World& world) {
  if (gz::Camera* camera = gz::Camera::main(world)) return *camera;
  throw gz::MissingReferenceError(
      "No main camera: the scene needs an enabled camera on an active object tagged "
      "\"MainCamera\"");
}

GameManagerScript& ManagerOnMainCamera(gz::World& world) {
  gz::Camera& camera = MainCamera(world);
  if (auto* manager = camera.gameObject().GetComponent<GameManagerScript>()) return *manager;
  throw gz::MissingReferenceError("No GameManagerScript on the main camera's object '" +
                                  camera.gameObject().name + "'");
}

void SetMeshVisible(gz::GameObject& object, bool visible) {
  if (auto* renderer = object.GetComponent<gz::MeshRenderer>()) renderer->SetEnabled(visible);
}

}  // namespace grimzel::rig
