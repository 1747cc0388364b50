#pragma once
// The makeup lamp's light: a soft white glow in front of the character, brightest at the face
// and fading to nothing at its edge, drawn tinted and transparent so its "_TintColor" alpha is
// the light's strength (0 off).

#include <memory>

namespace gz {
class Material;
class Mesh;
}  // namespace gz

namespace grimzel::models {

struct LampLight {
  std::shared_ptr<gz::Mesh> mesh;          // a square facing the camera, `size` across
  std::shared_ptr<gz::Material> material;  // "_TintColor" (1, 1, 1, 0): off
};

LampLight MakeLampLight(float size);

}  // namespace grimzel::models
