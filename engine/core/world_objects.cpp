// The World's object side: creation, the life cycle of components, activation, deferred
// destruction, Instantiate and lookup.

#include <algorithm>
#include <string>

#include "engine/core/detail/execution_order.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"

namespace gz {

using detail::RunsBefore;

// ---- Creation ------------------------------------------------------------------------

GameObject& World::NewObject(Scene* scene, std::string name, GameObject* parent) {
  // No scene given means the active one, and with none open an empty scene is made and becomes
  // active, so the code below can rely on a non-null scene.
  if (!scene) scene = active_scene_;
  if (!scene) {
    // No scene yet (a test or a tool making objects first): open an empty one.
    scenes_.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
    active_scene_ = scenes_.back().get();
    scene = active_scene_;
  }
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  GameObject& g = *objects_.back();
  // Only parentless objects go into the scene's root list. VisitObjects starts from those lists
  // and DestroyNow removes a root from them, so a child listed there too would be visited twice.
  if (parent) {
    g.transform().SetParent(&parent->transform(), false);
  } else {
    scene->mutable_roots().push_back(&g);
  }
  return g;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  // A child joins its parent's scene even when another scene is active, for example under an
  // object in the persistent scene.
  return NewObject(parent ? parent->scene() : active_scene_, std::move(name), parent);
}

World::HookScope::~HookScope() {
  // The queues drain while the depth is still 1. A Destroy called from an OnDestroy hook therefore
  // only queues, and the loop in DrainDestroyQueues picks it up; decrementing first would let that
  // call start a second drain inside this one.
  if (world_.hook_scope_depth_ == 1 && !world_.in_frame_) world_.DrainDestroyQueues();
  --world_.hook_scope_depth_;
}

void World::OnComponentAttached(Component& c) {
  HookScope scope(*this);
  c.engine_state().creation = NextCreationOrder();
  Invoke(c, "OnAttach", [&c] { c.OnAttach(); });
  // While a tree is being built nothing wakes here. InstantiateTree activates the whole copy once
  // its pose and Refs are in place.
  if (!building() && c.gameObject().activeInHierarchy()) MakeLive(c);
}

void World::MakeLive(Component& c) {
  auto& st = c.engine_state();
  if (st.awoken || !c.IsAlive()) return;
  // Set before Awake runs: if Awake switches its own object off and on, the nested activation
  // finds the component awoken and does not call Awake again.
  st.awoken = true;
  const uint32_t hooks = c.HookMask();
  // Add only appends to the list's pending adds, so a component born in the middle of a phase does
  // not disturb the walk over items.
  if (hooks & detail::kHookUpdate) update_.Add(&c);
  if (hooks & detail::kHookFixedUpdate) fixed_update_.Add(&c);
  if (hooks & detail::kHookLateUpdate) late_update_.Add(&c);
  if (hooks & detail::kHookAwake) Invoke(c, "Awake", [&c] { c.Awake(); });
  if (!c.IsAlive()) return;
  // Awake may have disabled the component or switched its object off, so both are read again here.
  // enabled_called covers the case where Awake toggled the object and the nested activation has
  // already sent OnEnable.
  if (c.enabled() && c.gameObject().activeInHierarchy() && !st.enabled_called) {
    st.enabled_called = true;
    if (hooks & detail::kHookOnEnable) Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
  }
  // Start is queued here even for a disabled component. start_pending keeps a component from being
  // listed twice.
  if (!st.started && !st.start_pending) {
    st.start_pending = true;
    start_pending_.push_back(&c);
  }
}

World::ActivationLease::ActivationLease(World& world) : world_(world) {
  auto& pool = world_.activation_lists_;
  // One entry per nesting depth: the outer walk uses pool[0], a walk begun by one of its hooks
  // pool[1]. The entries sit behind unique_ptr, so lists_ stays valid when a nested lease makes
  // the pool grow.
  if (world_.activation_depth_ == pool.size()) pool.push_back(std::make_unique<ActivationLists>());
  lists_ = pool[world_.activation_depth_++].get();
  lists_->objects.clear();
  lists_->components.clear();
  lists_->lives.clear();
}

World::ActivationLease::~ActivationLease() {
  lists_->lives.clear();  // the records of destroyed components are not kept alive
  // Leases must end in the reverse order of their creation, as scoped locals do; the depth alone
  // says which lists are in use.
  --world_.activation_depth_;
}

namespace {
// Stable, and without std::stable_sort's buffer for the small lists a switched object gives.
template <class Less>
void SortStable(std::vector<Component*>& v, Less less) {
  if (std::is_sorted(v.begin(), v.end(), less)) return;
  if (v.size() > 64) {
    std::stable_sort(v.begin(), v.end(), less);
    return;
  }
  // Insertion sort: each element moves left only past elements it must strictly precede, so equal
  // ones keep their order. Orders 0, 0, -5 become -5, 0, 0 after two swaps, with the two zeros as
  // they were. At 64 elements the worst case is 2016 swaps.
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}
}  // namespace

void World::ActivateComponents(std::vector<Component*>& batch, ActivationLists& lists) {
  // The batch comes in hierarchy order, which a tree waking up keeps within one execution order.
  SortStable(batch, [](const Component* a, const Component* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  // Shared Life records are taken before the first hook runs. A hook may free components in the
  // batch, and then the raw pointer must not be touched, while the record can still be read.
  std::vector<std::shared_ptr<detail::Life>>& lives = lists.lives;
  lives.reserve(batch.size());
  for (Component* c : batch) lives.push_back(c->Life());
  for (size_t i = 0; i < batch.size(); ++i) {
    if (!lives[i]->alive) continue;  // destroyed by an earlier hook of this batch
    Component& c = *batch[i];
    // An earlier hook of this batch may have switched this object off. Its flags are left alone,
    // so the next activation treats the component as if this one had not happened.
    if (!c.gameObject().activeInHierarchy()) continue;
    auto& st = c.engine_state();
    // First activation goes through MakeLive and gets Awake; a component that has already woken
    // only gets OnEnable again.
    if (!st.awoken) {
      MakeLive(c);
    } else if (c.enabled() && !st.enabled_called) {
      st.enabled_called = true;
      if (c.HookMask() & detail::kHookOnEnable) Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
      if (!st.started && !st.start_pending) {
        st.start_pending = true;
        start_pending_.push_back(&c);
      }
    }
  }
}

void World::ActivateTrees(std::span<GameObject* const> roots) {
  ActivationLease lists(*this);
  // All trees are gathered into one batch, so execution order holds across the roots and not just
  // within each of them. Gathering ends before any hook runs, as hooks may add children or
  // components.
  for (GameObject* root : roots) CollectSubtree(*root, lists->objects);
  for (GameObject* g : lists->objects)
    if (g->activeInHierarchy())
      for (auto& c : g->components()) lists->components.push_back(c.get());
  ActivateComponents(lists->components, *lists);
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  // Parents come before their children. Inactive objects are included, and callers that care
  // filter them out.
  out.push_back(&root);
  for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
}

void World::OnActiveChanged(GameObject& object, bool was_active) {
  const bool now_active = object.activeInHierarchy();
  // Only a change of the effective state counts. Switching on a child under an inactive parent
  // gives false before and false after, so no hook runs. During building, InstantiateTree does the
  // activation at the end.
  if (was_active == now_active || building()) return;
  HookScope scope(*this);
  if (now_active) {
    GameObject* root = &object;
    ActivateTrees({&root, 1});
    return;
  }
  ActivationLease lists(*this);
  CollectSubtree(object, lists->objects);
  std::vector<Component*>& batch = lists->components;
  for (GameObject* g : lists->objects)
    for (auto& c : g->components()) batch.push_back(c.get());
  SortStable(batch, RunsBefore);
  std::vector<std::shared_ptr<detail::Life>>& lives = lists->lives;
  lives.reserve(batch.size());
  for (Component* c : batch) lives.push_back(c->Life());
  for (size_t i = 0; i < batch.size(); ++i) {
    if (!lives[i]->alive) continue;
    Component& c = *batch[i];
    // Routines stop for every component in the tree, also for disabled ones that get no OnDisable,
    // and before the hook runs.
    routines_.StopOwnedBy(&c);
    auto& st = c.engine_state();
    if (st.enabled_called) {
      // Cleared before the hook, so a nested switch-off or disable made by OnDisable does not send
      // OnDisable a second time.
      st.enabled_called = false;
      if (c.HookMask() & detail::kHookOnDisable) Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
    }
  }
}

void World::OnComponentEnabledChanged(Component& c, bool enabled) {
  auto& st = c.engine_state();
  // Nothing is lost by returning: MakeLive and ActivateComponents read enabled() themselves when
  // the object becomes active.
  if (!st.awoken || !c.gameObject().activeInHierarchy()) return;
  HookScope scope(*this);
  if (enabled && !st.enabled_called) {
    st.enabled_called = true;
    if (c.HookMask() & detail::kHookOnEnable) Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
    if (!st.started && !st.start_pending) {
      st.start_pending = true;
      start_pending_.push_back(&c);
    }
  } else if (!enabled && st.enabled_called) {
    // Unlike switching the object off, disabling a single component does not stop its routines
    // here.
    st.enabled_called = false;
    if (c.HookMask() & detail::kHookOnDisable) Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
  }
}

// ---- Destruction ---------------------------------------------------------------------

void World::Destroy(GameObject& object, float delay) {
  if (!object.IsAlive()) return;
  // The due time is on the scaled clock: a delay of 2 asked for at 10 falls due at 12, and time
  // scale 0 holds it back. The Life record is stored with the raw pointer because the object may
  // be freed before then.
  if (delay > 0.0f) {
    // An endless delay (inf) never comes; NaN fails the test above and destroys at once.
    delayed_destroys_.push_back({object.Life(), &object, time_.timeAsDouble + delay});
    return;
  }
  // Queuing the same object twice is harmless, since the drain skips entries whose object is
  // already gone.
  destroy_queue_.emplace_back(&object);
  // Outside a frame and outside any hook nothing walks the tree: at once, as the scope closes.
  if (!in_frame_ && hook_scope_depth_ == 0) {
    HookScope scope(*this);
  }
}

void World::Destroy(Component& component) {
  if (!component.IsAlive()) return;
  destroy_component_queue_.emplace_back(&component);
  if (!in_frame_ && hook_scope_depth_ == 0) {
    HookScope scope(*this);
  }
}

void World::ProcessDestroys() {
  // The index moves on only when an entry stays; after an erase the next entry has slid into the
  // same place.
  for (size_t i = 0; i < delayed_destroys_.size();) {
    auto& d = delayed_destroys_[i];
    // This test must come first: d.object may point to freed memory once the record says it is
    // dead.
    if (!d.life->alive) {
      delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (time_.timeAsDouble + kTimeEpsilon >= d.at) {
      destroy_queue_.emplace_back(d.object);
      delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  DrainDestroyQueues();
}

void World::DrainDestroyQueues() {
  // OnDestroy hooks may destroy more; keep going until the queues are empty.
  while (!destroy_queue_.empty() || !destroy_component_queue_.empty()) {
    // The batch is moved out because hooks may push onto the member queue during the loop, which
    // could reallocate it. Whatever they add is handled on the next pass of the outer loop.
    auto comps = std::move(destroy_component_queue_);
    destroy_component_queue_.clear();
    for (auto& c : comps)
      if (Component* p = c.Get()) DestroyComponentNow(*p, true);
    auto objs = std::move(destroy_queue_);
    destroy_queue_.clear();
    // Get gives null for an object that died earlier in this batch, for example a child queued
    // after its parent.
    for (auto& o : objs)
      if (GameObject* p = o.Get()) DestroyNow(*p);
  }
}

void World::DestroyComponentNow(Component& c, bool free_now) {
  if (!c.IsAlive()) return;
  auto& st = c.engine_state();
  st.destroying = true;
  if (st.enabled_called) {
    // Cleared first, so OnDisable runs once even if the hook disables the component itself.
    st.enabled_called = false;
    if (c.HookMask() & detail::kHookOnDisable) Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
  }
  // A component that never woke, such as one on an object that was never active, gets no
  // OnDestroy, though OnDetach below still runs.
  if (st.awoken && (c.HookMask() & detail::kHookOnDestroy))
    Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
  routines_.StopOwnedBy(&c);
  update_.Remove(&c);
  fixed_update_.Remove(&c);
  late_update_.Remove(&c);
  // The entry is nulled instead of erased, so positions in the list do not shift; whoever walks
  // these lists must skip nulls.
  std::replace(start_pending_.begin(), start_pending_.end(), &c, static_cast<Component*>(nullptr));
  // A scene opened from a Start hook frees components that the running Start pass still lists.
  std::replace(start_batch_.begin(), start_batch_.end(), &c, static_cast<Component*>(nullptr));
  Invoke(c, "OnDetach", [&c] { c.OnDetach(); });
  // This comes last because the hooks above need the component attached and in memory. With
  // free_now set, c must not be used afterwards.
  c.gameObject().MarkComponentDestroyed(c, free_now);
}

void World::DestroyNow(GameObject& object) {
  if (!object.IsAlive()) return;
  std::vector<GameObject*> objs;
  CollectSubtree(object, objs);
  std::vector<Component*> comps;
  for (GameObject* g : objs)
    for (auto& c : g->components()) comps.push_back(c.get());
  // The whole tree is dying before the first hook runs: none of its routines may resume.
  for (Component* c : comps) c->engine_state().destroying = true;
  // Hooks run in execution order over the whole tree, not object by object.
  std::stable_sort(comps.begin(), comps.end(), RunsBefore);
  for (Component* c : comps) DestroyComponentNow(*c, false);  // freed with the object
  // Unhook the root from its parent or scene, then free the whole subtree.
  if (object.transform().parent()) {
    object.transform().DetachFromParentForEngine();
  } else if (Scene* s = object.root_scene_field()) {
    auto& r = s->mutable_roots();
    r.erase(std::remove(r.begin(), r.end(), &object), r.end());
  }
  // Every object is marked before the sweep below, which frees whatever is no longer alive. The
  // pointers in objs dangle after it.
  for (GameObject* g : objs) g->MarkDestroyedForEngine();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); }),
                 objects_.end());
}

// ---- Instantiate ---------------------------------------------------------------------

GameObject& World::CloneTree(const GameObject& original, GameObject* parent, RefRemap& remap,
                             std::vector<Component*>& made, bool is_root) {
  // The children as they are before the copy joins: it may be made under the original itself.
  const std::vector<Transform*> children = original.transform().children();
  // Only the top of the copy is renamed: "Enemy" with a child "Gun" becomes "Enemy(Clone)" with a
  // child "Gun".
  GameObject& copy = NewObject(parent ? parent->scene() : active_scene_,
                               is_root ? original.name + "(Clone)" : original.name, parent);
  // Each original is paired with its copy, objects here and components below, so that RemapRefs
  // can later redirect Refs that point into the copied tree.
  remap.Add(&original, &copy);
  copy.tag = original.tag;
  copy.SetLayer(original.layer());
  copy.SetActiveSelfForEngine(original.activeSelf());
  const Transform& ot = original.transform();
  copy.transform().SetLocalPosition(ot.localPosition());
  copy.transform().SetLocalRotation(ot.localRotation());
  copy.transform().SetLocalScale(ot.localScale());
  for (auto& c : original.components()) {
    if (!c->IsAlive()) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      Log::Error(std::string("Instantiate: ") + c->TypeName() +
                 " cannot be copied (it is not copy-constructible); the copy goes without it");
      continue;
    }
    Component& added = copy.AttachForEngine(std::move(clone));
    remap.Add(c.get(), &added);
    made.push_back(&added);
  }
  for (Transform* child : children) CloneTree(child->gameObject(), &copy, remap, made, false);
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent,
                               bool world_position_stays) {
  // Without a parent the copy takes the original's world position and rotation. An original at
  // local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) gives a copy at (11, 0, 0).
  // Scale is not part of the pose: the copy keeps the original's local scale.
  const bool keep_world = !parent || world_position_stays;
  return InstantiateTree(original, parent, keep_world ? std::optional<Pose>(Pose{
      original.transform().position(), original.transform().rotation()}) : std::nullopt);
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent) {
  // The given pose is in world space, also when there is a parent.
  return InstantiateTree(original, parent, Pose{position, rotation});
}

GameObject& World::InstantiateTree(const GameObject& original, GameObject* parent,
                                   std::optional<Pose> world_pose) {
  HookScope scope(*this);
  RefRemap remap;
  std::vector<Component*> made;
  // A counter and not a flag, so a nested Instantiate that finishes first does not end the
  // building state of the outer one.
  ++building_;
  GameObject& copy = CloneTree(original, parent, remap, made, true);
  // The pose is set before activation, so Awake and OnEnable already see the copy in its final
  // place.
  if (world_pose) {
    copy.transform().SetPosition(world_pose->position);
    copy.transform().SetRotation(world_pose->rotation);
  }
  // Refs are remapped only when the whole tree exists: a component may refer to a sibling that is
  // copied after it.
  for (Component* c : made) Invoke(*c, "RemapRefs", [c, &remap] { c->RemapRefs(remap); });
  // Building must end before activation, or objects and components that the hooks create or switch
  // on would not wake.
  --building_;
  // A copy that is inactive gets no Awake here; it wakes through OnActiveChanged when it is first
  // switched on.
  if (GameObject* root = &copy; copy.activeInHierarchy()) ActivateTrees({&root, 1});
  return copy;
}

// ---- Lookup --------------------------------------------------------------------------

namespace {
bool Visit(GameObject& g, bool include_inactive, const std::function<bool(GameObject&)>& visit) {
  // True means carry on: the inactive object's subtree is skipped but its siblings are still
  // visited. Checking activeSelf is enough, because the walk never goes below an inactive
  // ancestor.
  if (!include_inactive && !g.activeSelf()) return true;
  if (!visit(g)) return false;
  for (Transform* c : g.transform().children())
    if (!Visit(c->gameObject(), include_inactive, visit)) return false;
  return true;
}
}  // namespace

void World::VisitObjects(bool include_inactive,
                         const std::function<bool(GameObject&)>& visit) const {
  for (auto& s : scenes_)
    for (GameObject* r : s->roots())
      if (!Visit(*r, include_inactive, visit)) return;
  // The persistent scene comes last, so on equal names or tags an object in an open scene is found
  // first.
  for (GameObject* r : persistent_->roots())
    if (!Visit(*r, include_inactive, visit)) return;
}

GameObject* World::Find(std::string_view name_or_path) const {
  GameObject* found = nullptr;
  if (name_or_path.find('/') != std::string_view::npos) {
    std::string_view path = name_or_path;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // The first part names a root and the rest is looked up below it: "/Level/Door/Handle" gives
    // "Level" and "Door/Handle".
    const size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = path.substr(slash + 1);
    VisitObjects(false, [&](GameObject& g) {
      // Returning true goes on to the next object, so when two roots share the name and the first
      // has no such path, the second is still tried.
      if (g.transform().parent() || g.name != root_name) return true;
      Transform* t = g.transform().Find(rest);
      // The walk only vouches for the root being active; the object at the end of the path, or one
      // between, may be switched off.
      if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
      return found == nullptr;
    });
    return found;
  }
  VisitObjects(false, [&](GameObject& g) {
    if (g.name == name_or_path) found = &g;
    return found == nullptr;
  });
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  VisitObjects(false, [&](GameObject& g) {
    if (g.tag == tag) found = &g;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  VisitObjects(false, [&](GameObject& g) {
    if (g.tag == tag) out.push_back(&g);
    // Never stops early, so every active object with the tag is collected, in hierarchy order.
    return true;
  });
  return out;
}

}  // namespace gz
