#pragma once
// What the face rig's components share: the box clamp with the engine's approximate test, the
// five-frame stillness test behind the manipulation sounds, and the way every rig component
// reaches the workshop's manager (on the main camera's object) each frame.
//
// A missing manager, camera or sound facade throws the engine's missing-reference error, so the
// calling hook stops at that point and the engine logs it, as any missing scene reference does.

#include <vector>

#include "engine/math/vec.h"

namespace gz {
class Camera;
class GameObject;
class World;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class SoundManager;

namespace rig {

// ---- Boxes ------------------------------------------------------------------------------------
struct Box {
  gz::Vec3 min;
  gz::Vec3 max;
};
// Per-axis clamp (a lower bound above the upper one wins, as a plain clamp does). An axis that is
// not a number comes back as 0 clamped, so a controller it reached returns to its box.
gz::Vec3 ClampToBox(gz::Vec3 p, const Box& box);
// Some axis of a is not approximately equal to the same axis of b.
bool AnyAxisDiffers(gz::Vec3 a, gz::Vec3 b);
// Every axis is a finite number.
bool IsFinite(gz::Vec3 p);

// ---- Stillness and sound ------------------------------------------------------------------------
// Number of frames a position must hold before a handle counts as still.
inline constexpr int kStillFrames = 5;
// Every point equals the first (vector equality); an empty or one-point list is still.
bool AllTheSame(const std::vector<gz::Vec3>& points);
// Appends the newest point and drops the oldest beyond kStillFrames.
void RecordPoint(std::vector<gz::Vec3>& points, gz::Vec3 newest);
// Records `newest`, then stops the sound once the points are still or starts it once they move.
// `launched` remembers a start, even one the facade declined, until the next stop.
void StepManipulationSound(std::vector<gz::Vec3>& points, bool& launched, gz::Vec3 newest,
                           int sound_id);
// The sound facade's single instance.
SoundManager& Sound();

// ---- Reaching the scene -----------------------------------------------------------------------
gz::Camera& MainCamera(gz::World& world);
// The manager on the main camera's object; the rest of the scene is reached through it.
GameManagerScript& ManagerOnMainCamera(gz::World& world);
// Shows or hides the object's mesh renderer; an object without one has nothing to show.
void SetMeshVisible(gz::GameObject& object, bool visible);

}  // namespace rig
}  // namespace grimzel
