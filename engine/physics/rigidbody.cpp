/*
 * Turns the forces queued on a body into velocity, and the velocity into movement of its
 * transform. AddForce only sums into four pending totals; Integrate spends and clears them, so
 * calls made between two steps add up. The position is kept in the transform alone, and attaching
 * or detaching adds the body to PhysicsWorld or removes it.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace gz {

// A copy (Instantiate) starts with the original's settings and velocity but none of the
// forces still waiting in it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      drag(other.drag),
      velocity(other.velocity) {}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: velocity_change_ += force; break;
  }
}

bool Rigidbody::HasPendingForces() const {
  auto nonzero = [](Vec3 v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; };
  return nonzero(force_) || nonzero(acceleration_) || nonzero(impulse_) || nonzero(velocity_change_);
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(Vec3 p) { transform().SetPosition(p); }

void Rigidbody::Integrate(float dt, Vec3 gravity) {
  if (isKinematic) {
    // Dropped rather than kept, so a body that stops being kinematic later gets no burst of old
    // forces.
    force_ = acceleration_ = impulse_ = velocity_change_ = Vec3{};
    return;
  }
  const float inv_mass = 1.0f / std::max(mass, 1e-7f);
  Vec3 a = force_ * inv_mass + acceleration_;
  if (useGravity) a += gravity;
  velocity += a * dt + impulse_ * inv_mass + velocity_change_;
  // The clamp keeps strong drag from reversing the motion: with dt 0.02, drag 5 leaves 0.9 of the
  // velocity, while drag 60 gives -0.2, raised to 0.
  velocity *= std::max(0.0f, 1.0f - drag * dt);
  force_ = acceleration_ = impulse_ = velocity_change_ = Vec3{};
  if (velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f)
    transform().SetPosition(transform().position() + velocity * dt);
}

void Rigidbody::OnAttach() { world().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDetach() {
  if (auto* physics = world().FindSystem<PhysicsWorld>()) physics->RemoveBody(*this);
}

}  // namespace gz
