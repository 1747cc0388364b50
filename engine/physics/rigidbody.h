#pragma once
// Rigidbody: moves its object by velocity, gravity and added forces in every fixed step
// (0.02 s), after FixedUpdate. Bodies only move; nothing here pushes them apart when their
// colliders meet — overlaps are reported as trigger contacts instead (see physics_world.h).
//
// One step of a free body, with dt the fixed step (semi-implicit Euler):
//   v += (gravity + forces / mass + accelerations) * dt + impulses / mass + velocity changes
//   v *= max(0, 1 - drag * dt)
//   position += v * dt
// Forces and the rest added since the last step are used once, then cleared. A body moves while
// it is enabled and its object is active in the hierarchy.

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace gz {

enum class ForceMode : uint8_t {
  Force,           // mass · distance / time², applied over one step: Δv = F · dt / mass
  Acceleration,    // distance / time², over one step, whatever the mass: Δv = a · dt
  Impulse,         // mass · distance / time, at once: Δv = F / mass
  VelocityChange,  // distance / time, at once, whatever the mass: Δv = F
};

class Rigidbody : public Component {
  GZ_COMPONENT(Rigidbody)
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);

  float mass = 1.0f;         // kilograms; values below 1e-7 count as 1e-7
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform only: forces and gravity are ignored
  float drag = 0.0f;         // fraction of the velocity lost per second
  Vec3 velocity;             // world units per second

  // ---- Forces ---------------------------------------------------------------------------------
  // Used at the next fixed step (ignored by a kinematic body).
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Forces, impulses and velocity changes waiting for the next step.
  bool HasPendingForces() const;

  // ---- Pose -----------------------------------------------------------------------------------
  Vec3 position() const;
  // Moves the object at once (and with it the colliders it carries).
  void SetPosition(Vec3 p);

  // ---- Engine side ------------------------------------------------------------------------------
  void OnAttach() override;
  void OnDetach() override;
  // One fixed step of dt seconds under `gravity`.
  void Integrate(float dt, Vec3 gravity);

 private:
  Vec3 force_;         // Force, summed
  Vec3 acceleration_;  // Acceleration, summed
  Vec3 impulse_;       // Impulse, summed
  Vec3 velocity_change_;
};

}  // namespace gz
