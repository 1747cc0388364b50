#pragma once
// PhysicsWorld: the world's colliders and rigid bodies, the queries over them (ray casts,
// overlaps) and the fixed step that moves bodies and reports trigger contacts.
//
//   if (auto hit = gz::Physics::Raycast(world(), camera->ScreenPointToRay(p), gz::kInfiniteDistance,
//                                      handles_mask))
//     Pick(hit->gameObject);
//
// Queries see enabled colliders on active objects whose layer is in the mask; triggers
// included. The nearest hit wins; ties go to the collider made first.
//
// Each fixed step (FramePhase::FixedStep, after FixedUpdate):
//   1. bodies move (rigidbody.h);
//   2. contacts: every pair of colliders that overlaps now and did not in the previous step
//      calls OnTriggerEnter(other collider) on the live, enabled components of both objects
//      (first the lower contact id's object). A pair reports only when
//        - at least one of the two is a trigger, and
//        - at least one of the two has a rigid body (on its object or a parent; a kinematic
//          body counts), and
//        - the two are not on the same object or the same body.
//      So static triggers resting against each other (foam bubbles on a head) stay quiet, and a
//      finger's sphere that should pop them needs a body — a kinematic one if code moves it.
//   Shapes that meet: sphere-sphere, sphere-box, box-box (oriented), sphere-mesh. Box-mesh and
//   mesh-mesh pairs are never reported.
// A pair that separates (or whose collider is disabled or deactivated) may enter again later.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/camera/layer_mask.h"
#include "engine/camera/ray.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"

namespace gz {

class Rigidbody;
class World;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(World& world) : world_(&world) {}

  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::FixedStep); }
  void Run(FramePhase phase, World& world) override;

  // ---- Settings -------------------------------------------------------------------------------
  Vec3 gravity{0.0f, -9.81f, 0.0f};

  // ---- Queries --------------------------------------------------------------------------------
  // The nearest hit within max_distance, or nothing.
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance = kInfiniteDistance,
                                    uint32_t layer_mask = kAllLayers) const;
  // Every collider the ray meets (its nearest hit on each), nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance = kInfiniteDistance,
                                     uint32_t layer_mask = kAllLayers) const;
  // Colliders that touch or contain the ball, in the order they were made.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       uint32_t layer_mask = kAllLayers) const;
  // Whether two colliders overlap now (false for the pairs no test exists for).
  static bool Overlap(const Collider& a, const Collider& b);

  // ---- Stepping -------------------------------------------------------------------------------
  // One fixed step: bodies, then contacts. Run calls it with the fixed time step.
  void Step(float dt);
  // Pairs overlapping after the last step, and how many of them began in it.
  int touchingPairCount() const { return static_cast<int>(touching_.size()); }
  int lastEnterCount() const { return last_enter_count_; }

  // ---- Registration (collider and body attach/detach hooks) ----------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }

 private:
  struct Candidate {
    Collider* collider;
    const Rigidbody* body;
    Bounds box;
    float min_x, max_x;
  };
  struct Pair {
    uint64_t key;
    Collider* lo;  // the lower contact id
    Collider* hi;
  };
  struct Enter {
    uint64_t key;
    Ref<Collider> a, b;
  };
  void FindContacts();
  void ReportEnter(Collider& self, Collider& other);

  World* world_;
  std::vector<Collider*> colliders_;  // in the order they were attached
  std::vector<Rigidbody*> bodies_;
  uint32_t next_contact_id_ = 1;
  std::vector<uint64_t> touching_;  // sorted pair keys from the last step
  int last_enter_count_ = 0;
  // Scratch kept between steps to avoid allocating every 20 ms.
  std::vector<Candidate> candidates_;
  std::vector<Pair> now_;
  std::vector<Enter> enters_;
  std::vector<Enter> reporting_;             // the step's enters while their hooks run
  std::vector<Ref<Component>> receivers_;    // the hooks of one side of one enter
};

// The same queries through a World (its PhysicsWorld is made on first use).
namespace Physics {
std::optional<RaycastHit> Raycast(World& world, const Ray& ray,
                                  float max_distance = kInfiniteDistance,
                                  uint32_t layer_mask = kAllLayers);
std::vector<RaycastHit> RaycastAll(World& world, const Ray& ray,
                                   float max_distance = kInfiniteDistance,
                                   uint32_t layer_mask = kAllLayers);
std::vector<Collider*> OverlapSphere(World& world, Vec3 center, float radius,
                                     uint32_t layer_mask = kAllLayers);
}  // namespace Physics

}  // namespace gz
