#pragma once
// The shower's scene side and the hair workshop's effects: the water (a jet from the nozzle to
// the hair and the run-off that trickles down from where it lands), the wash sphere template the
// shower throws along the jet, the bottle's splash (drawn over the canvas) and the sparkle of
// clean hair.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/media/material.h"
#include "engine/media/texture_2d.h"

namespace gz {
class Camera;
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace gz

namespace grimzel::models {

// A round white dot, opaque in the middle, fading to the rim from `hardness` (1: a crisp disc).
std::shared_ptr<gz::Texture2D> SoftDotTexture(int size, float hardness);

// Force given to each wash sphere (mass 1): about 7 units a second along the jet.
inline constexpr float kShowerForce = 350.0f;

struct Water {
  gz::GameObject* root = nullptr;  // "ShowerWater": the jet, aimed at the hair (ShowerNozzle)
  gz::GameObject* runoff = nullptr;      // "WaterDrops", under the root
  gz::GameObject* wash_spawn = nullptr;  // "WashSpawn", under the root: where wash spheres start
  std::vector<gz::Ref<gz::ParticleSystem>> effects;  // the jet first
  std::vector<int> full_rates;                       // particles per second, same order
};
Water BuildShowerWater(gz::Scene& scene);

// "ShowerSphere": inactive; a body that flies straight on along the jet (no gravity: the jet
// does not droop either) with a trigger ball that pops the foam it meets.
gz::GameObject* BuildWashSphereTemplate(gz::Scene& scene);

struct Splash {
  gz::GameObject* object = nullptr;
  std::shared_ptr<gz::Material> material;
  gz::ParticleSystem* particles = nullptr;
};
// Drawn by a camera of its own just after `ui_camera`, so the splash shows over the bottle tray
// (the UI camera draws its particles before its canvas).
Splash BuildBottleSplash(gz::Scene& scene, gz::GameObject& canvas, const gz::Camera& ui_camera);

// Sparkles over the crown, played when the foam has all gone.
gz::ParticleSystem* BuildCleanSparkle(gz::Scene& scene, gz::GameObject& head, float head_radius);

}  // namespace grimzel::models
