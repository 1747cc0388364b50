/*
 * Keeps the lists of colliders and bodies, answers ray and ball queries over them and advances the
 * fixed step. A query walks the colliders in order, drops those that fail the layer and state
 * filter, then those whose bounds are out of reach, and runs the exact shape test on the rest. The
 * lists hold plain pointers, so a collider or body must be removed before it is destroyed. The
 * free functions in Physics forward to the world's own instance.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/camera/layer_mask.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace gz {

namespace {

// Slab test of a ray against an axis-aligned box: can the ray reach it within max_t?
bool RayReachesBox(const Ray& ray, const Bounds& box, float max_t) {
  const Vec3 mn = box.Min(), mx = box.Max();
  // Starting at 0 rejects boxes behind the origin, while an origin inside the box still counts as
  // reaching it.
  float tmin = 0.0f, tmax = max_t;
  for (int a = 0; a < 3; ++a) {
    const float o = ray.origin[a], d = ray.direction[a];
    // A ray parallel to this pair of faces never crosses them, so it can only reach the box if it
    // starts between them; this also avoids dividing by zero.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[a] || o > mx[a]) return false;
      continue;
    }
    // From 0 along +1, a slab from 2 to 3 is crossed at t = 2 to 3; with max_t = 1.5 the interval
    // becomes 2 to 1.5, which is empty. A negative direction gives the two in reverse, hence the
    // swap.
    float t1 = (mn[a] - o) / d, t2 = (mx[a] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    // Equal ends pass, so a box with no thickness, such as that of a flat mesh, can still be
    // reached.
    if (tmin > tmax) return false;
  }
  return true;
}

bool Passes(const Collider& c, uint32_t mask) { return MaskContains(mask, c.layer()) && c.IsQueryable(); }

bool ValidRay(const Ray& ray, float max_distance, const char* what) {
  // NaN needs its own check because it compares false with everything. Zero and infinite distances
  // are accepted.
  if (ray.direction.SqrLength() < 0.5f || std::isnan(max_distance) || max_distance < 0.0f) {
    Log::Warning(std::string("Physics.") + what +
                 ": the ray has no direction or a negative maximum distance; nothing is hit");
    return false;
  }
  return true;
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  // Ids only count up and are not reused after a removal, so a collider added again gets a new,
  // higher id and goes to the end of the list.
  c.contact_id_ = next_contact_id_++;
  colliders_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  // Erasing this way keeps the others in order, which ties in Raycast and the result order of
  // OverlapSphere depend on.
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsWorld::AddBody(Rigidbody& b) { bodies_.push_back(&b); }

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

// ---- Queries -----------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float max_distance,
                                                uint32_t layer_mask) const {
  if (!ValidRay(ray, max_distance, "Raycast")) return std::nullopt;
  std::optional<RaycastHit> best;
  // Shrinks with each accepted hit: after one at 3 units, colliders whose box begins beyond 3 are
  // skipped without a shape test.
  float reach = max_distance;
  for (Collider* c : colliders_) {
    if (!Passes(*c, layer_mask) || !RayReachesBox(ray, c->bounds(), reach)) continue;
    RaycastHit hit;
    // Strictly nearer only: equal distances keep the collider made first.
    if (!c->RaycastShape(ray, reach, hit) || (best && hit.distance >= best->distance)) continue;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    reach = hit.distance;
    best = hit;
  }
  return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float max_distance,
                                                 uint32_t layer_mask) const {
  std::vector<RaycastHit> hits;
  if (!ValidRay(ray, max_distance, "RaycastAll")) return hits;
  for (Collider* c : colliders_) {
    // The full distance is used for each collider, as hits behind the nearest one are wanted too.
    if (!Passes(*c, layer_mask) || !RayReachesBox(ray, c->bounds(), max_distance)) continue;
    RaycastHit hit;
    if (!c->RaycastShape(ray, max_distance, hit)) continue;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hits.push_back(hit);
  }
  // A stable sort leaves hits at equal distance in registration order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   uint32_t layer_mask) const {
  std::vector<Collider*> out;
  const Bounds box{center, {radius, radius, radius}};
  const detail::WorldSphere ball{center, std::fabs(radius)};
  for (Collider* c : colliders_) {
    if (!Passes(*c, layer_mask) || !c->bounds().Intersects(box)) continue;
    bool touches = false;
    // The casts rely on kind() matching the concrete class; a kind without a case here is left out
    // of the result.
    switch (c->kind()) {
      case ColliderKind::Sphere:
        touches = detail::SpheresOverlap(ball, static_cast<SphereCollider*>(c)->worldSphere());
        break;
      case ColliderKind::Box:
        touches = detail::SphereBoxOverlap(ball, static_cast<BoxCollider*>(c)->worldBox());
        break;
      case ColliderKind::Mesh:
        touches = static_cast<MeshCollider*>(c)->OverlapsSphere(ball);
        break;
    }
    if (touches) out.push_back(c);
  }
  return out;
}

// ---- Stepping ----------------------------------------------------------------------------

void PhysicsWorld::Run(FramePhase, World& world) { Step(world.time().fixedDeltaTime); }

// Bodies move before FindContacts runs, so contacts are judged on the positions of this step.
void PhysicsWorld::Step(float dt) {
  // A body added by a hook during the loop waits for the next step.
  const size_t n = bodies_.size();
  // The size is read again each round because a hook may also remove bodies: with n = 3 and one
  // removed, the loop must end at i = 2.
  for (size_t i = 0; i < n && i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->IsAlive() && b->enabled() && b->gameObject().activeInHierarchy()) b->Integrate(dt, gravity);
  }
  FindContacts();
}

// ---- Physics:: -----------------------------------------------------------------------------

namespace Physics {
std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float max_distance,
                                  uint32_t layer_mask) {
  return world.GetSystem<PhysicsWorld>().Raycast(ray, max_distance, layer_mask);
}
std::vector<RaycastHit> RaycastAll(World& world, const Ray& ray, float max_distance,
                                   uint32_t layer_mask) {
  return world.GetSystem<PhysicsWorld>().RaycastAll(ray, max_distance, layer_mask);
}
std::vector<Collider*> OverlapSphere(World& world, Vec3 center, float radius, uint32_t layer_mask) {
  return world.GetSystem<PhysicsWorld>().OverlapSphere(center, radius, layer_mask);
}
}  // namespace Physics

}  // namespace gz
