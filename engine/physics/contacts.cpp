// Trigger contacts: which pairs overlap after a step, and which of them just began.
//
// Broad phase: sort-and-sweep along x over the world boxes of the colliders that can take part,
// then a y/z box check; only survivors get the exact shape test. With a few hundred foam
// bubbles that mostly sit apart this stays near n log n.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace gz {

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

bool PhysicsWorld::Overlap(const Collider& a, const Collider& b) {
  const Collider* x = &a;
  const Collider* y = &b;
  if (x->kind() > y->kind()) std::swap(x, y);  // Sphere < Box < Mesh
  switch (x->kind()) {
    case ColliderKind::Sphere: {
      const auto s = static_cast<const SphereCollider*>(x)->worldSphere();
      switch (y->kind()) {
        case ColliderKind::Sphere:
          return detail::SpheresOverlap(s, static_cast<const SphereCollider*>(y)->worldSphere());
        case ColliderKind::Box:
          return detail::SphereBoxOverlap(s, static_cast<const BoxCollider*>(y)->worldBox());
        case ColliderKind::Mesh:
          return static_cast<const MeshCollider*>(y)->OverlapsSphere(s);
      }
      return false;
    }
    case ColliderKind::Box:
      if (y->kind() == ColliderKind::Box)
        return detail::BoxesOverlap(static_cast<const BoxCollider*>(x)->worldBox(),
                                    static_cast<const BoxCollider*>(y)->worldBox());
      return false;  // box-mesh: not supported
    case ColliderKind::Mesh:
      return false;  // mesh-mesh: not supported
  }
  return false;
}

void PhysicsWorld::FindContacts() {
  candidates_.clear();
  now_.clear();
  enters_.clear();
  last_enter_count_ = 0;
  // No body, no reportable pair: skip the whole pass (menus and the makeup workshop).
  bool any_body = false;
  for (const Rigidbody* b : bodies_)
    if (b->IsAlive() && b->gameObject().activeInHierarchy()) any_body = true;
  if (!any_body) {
    touching_.clear();
    return;
  }

  for (Collider* c : colliders_) {
    if (!c->IsQueryable()) continue;
    const Bounds box = c->bounds();
    const float min_x = box.Min().x, max_x = box.Max().x;
    // A box that is not a number touches nothing, and in the sorted sweep it would end the
    // search of every collider before it, hiding their real pairs.
    if (std::isnan(min_x) || std::isnan(max_x)) continue;
    candidates_.push_back({c, c->attachedRigidbody(), box, min_x, max_x});
  }
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& p, const Candidate& q) { return p.min_x < q.min_x; });

  for (size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& ci = candidates_[i];
    for (size_t j = i + 1; j < candidates_.size() && candidates_[j].min_x <= ci.max_x; ++j) {
      const Candidate& cj = candidates_[j];
      if (!ci.collider->isTrigger && !cj.collider->isTrigger) continue;
      if (!ci.body && !cj.body) continue;
      if (ci.body == cj.body) continue;  // one body's own colliders
      if (&ci.collider->gameObject() == &cj.collider->gameObject()) continue;
      if (!ci.box.Intersects(cj.box)) continue;
      if (!Overlap(*ci.collider, *cj.collider)) continue;
      Collider* lo = ci.collider;
      Collider* hi = cj.collider;
      if (lo->contactId() > hi->contactId()) std::swap(lo, hi);
      now_.push_back({PairKey(lo->contactId(), hi->contactId()), lo, hi});
    }
  }
  std::sort(now_.begin(), now_.end(), [](const Pair& p, const Pair& q) { return p.key < q.key; });

  // Pairs now touching that were not after the last step began in this one (both sorted).
  size_t k = 0;
  for (const Pair& p : now_) {
    while (k < touching_.size() && touching_[k] < p.key) ++k;
    if (k == touching_.size() || touching_[k] != p.key) enters_.push_back({p.key, p.lo, p.hi});
  }
  touching_.clear();
  for (const Pair& p : now_) touching_.push_back(p.key);
  last_enter_count_ = static_cast<int>(enters_.size());

  // The hooks may add, disable or destroy colliders; work from the handles taken above, in a
  // list of their own that keeps its room for the next step (no allocation while foam pops).
  std::swap(enters_, reporting_);
  enters_.clear();
  for (const Enter& e : reporting_) {
    if (Collider* a = e.a.Get())
      if (Collider* b = e.b.Get()) ReportEnter(*a, *b);
    if (Collider* b = e.b.Get())
      if (Collider* a = e.a.Get()) ReportEnter(*b, *a);
  }
  reporting_.clear();
}

void PhysicsWorld::ReportEnter(Collider& self, Collider& other) {
  // A copy of the list: a hook may add components to its own object. The copies go at the end
  // of one scratch list, read by index, so a hook that reaches here again only adds after them.
  const size_t first = receivers_.size();
  for (const auto& c : self.gameObject().components())
    if (c->HookMask() & detail::kHookOnTriggerEnter) receivers_.emplace_back(c.get());
  const size_t end = receivers_.size();
  for (size_t i = first; i < end; ++i) {
    Component* c = receivers_[i].Get();
    if (!c || !c->enabled() || !c->engine_state().awoken || !other.IsAlive()) continue;
    World::Invoke(*c, "OnTriggerEnter", [c, &other] { c->OnTriggerEnter(other); });
  }
  receivers_.resize(first);
}

}  // namespace gz
