#pragma once
// Components: the behaviour attached to game objects.
//
// Life cycle (what the engine calls, and when):
//
//   event                         | hooks, in this order
//   ------------------------------+--------------------------------------------------------------
//   scene built (all fields set)  | Awake, then OnEnable if enabled — per component, sorted by
//                                 | execution order then creation order, active objects only
//   created at run time           | Awake, OnEnable at once (if the object is active)
//   first activation of an object | Awake, OnEnable (the component becomes live)
//   first frame live and enabled  | Start, at the start of that frame, before any Update
//   every frame                   | Update; FixedUpdate per 0.02 s step; LateUpdate after animation
//   trigger contact began         | OnTriggerEnter, after the fixed step that found it
//   disabled (enabled = false)    | OnDisable; per-frame hooks stop; routines go on
//   object deactivated            | OnDisable; the component's routines stop; tweens go on
//   object reactivated            | OnEnable
//   destroyed (end of the frame)  | OnDisable (if it was enabled and active), OnDestroy
//
// Per-frame work is opt-in: a component is in a phase's list only if its class overrides that
// hook (found at compile time by GZ_COMPONENT). Every exception thrown from a hook is caught by
// the engine, logged as "<Class>.<Hook>: <message>", and the frame carries on.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace gz {

class Collider;
class FieldVisitor;
class GameObject;
class Transform;
class World;
class Input;
struct Time;
class Routine;
class RoutineHandle;
class RefRemap;

namespace detail {
enum HookBits : uint32_t {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookFixedUpdate = 1u << 4,
  kHookLateUpdate = 1u << 5,
  kHookOnDisable = 1u << 6,
  kHookOnDestroy = 1u << 7,
  kHookOnTriggerEnter = 1u << 8,
};
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // ---- Identity -------------------------------------------------------------------------
  virtual const char* TypeName() const = 0;
  GameObject& gameObject() const { return *owner_; }
  const GameObject* OwnerObject() const override { return owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  // ---- Enabled flag ---------------------------------------------------------------------
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, live and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // ---- Siblings -------------------------------------------------------------------------
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;

  // ---- Routines (owned by this component; see routine.h) ---------------------------------
  RoutineHandle StartCoroutine(Routine routine, const char* name = "Routine");
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // ---- Shortcuts to the world's services --------------------------------------------------
  const Time& time() const;
  Input& input() const;

  // ---- Hooks (override what the class needs) ---------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // ---- Engine-side hooks (for engine components such as colliders and renderers) ----------
  // Called when the component is attached to its object, and before it is freed.
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  // Instantiate: point Ref fields that target the original tree at the copies.
  virtual void RemapRefs(const RefRemap& /*remap*/) {}
  // Its declared public fields, for tools that show a component (GZ_FIELDS, engine/core/fields.h).
  virtual void VisitFields(FieldVisitor& /*visitor*/) const {}

  // ---- Filled in by GZ_COMPONENT --------------------------------------------------------
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual uint32_t HookMask() const = 0;
  virtual int ExecutionOrder() const = 0;

  // Engine bookkeeping; not for game code.
  struct State {
    uint64_t creation = 0;
    bool awoken = false;       // Awake has run: the component is live
    bool started = false;      // Start has run
    bool start_pending = false;
    bool enabled_called = false;  // OnEnable ran and OnDisable has not since
    bool destroying = false;      // its destroy has begun: its routines may not resume
  };
  State& engine_state() { return state_; }
  const State& engine_state() const { return state_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  State state_;
};

// A Behaviour is a Component; the name is kept for readability of game classes.
using Behaviour = Component;

namespace detail {
// One bit when a class's hook differs from Component's own (the class or a base overrides it).
template <class Member, class Base>
constexpr uint32_t HookBit(uint32_t bit) {
  return std::is_same_v<Member, Base> ? 0u : bit;
}
using PlainHook = void (Component::*)();
using TriggerHook = void (Component::*)(Collider&);

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

template <class T>
std::unique_ptr<Component> CloneOf(const T& original) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(original);
  } else {
    return nullptr;  // Instantiate logs that this class cannot be copied
  }
}

// Whether objects of one concrete class are a T, as GetComponent asks again and again:
// dynamic_cast walks the class tree comparing type names every time, yet the answer for a class
// never changes. So each T keeps the answers it has worked out, keyed by the concrete class's
// type_info (one per class, read from the vtable). The table is fixed and lock-free: a lookup
// never allocates, and once it is full further classes take the slow answer.
class CastMemo {
 public:
  // 1 when `type` is a T, 0 when not, -1 when not known yet.
  int Find(const std::type_info* type) const {
    const auto key = reinterpret_cast<uintptr_t>(type);
    for (const auto& slot : slots_) {
      const uintptr_t v = slot.load(std::memory_order_acquire);
      if (v == 0) return -1;  // slots fill in order: the rest are empty
      if ((v & ~uintptr_t{1}) == key) return static_cast<int>(v & 1);
    }
    return -1;
  }
  void Remember(const std::type_info* type, bool is_a);

 private:
  // The type_info's address with the answer in its lowest bit (type_info is pointer-aligned).
  std::atomic<uintptr_t> slots_[16] = {};
};

template <class T>
inline CastMemo cast_memo;

// `p` (never null) as a T, or null: what dynamic_cast<T*> says, without its cost after the first
// answer.
template <class T, class Base>
T* FastCast(Base* p) {
  if constexpr (!requires(Base* b) { static_cast<T*>(b); } || std::is_const_v<T> || std::is_volatile_v<T>) {
    return dynamic_cast<T*>(p);  // an interface beside the base, or a virtual base: rare, kept exact
  } else {
    const std::type_info* type = &typeid(*p);
    if (type == &typeid(T)) return static_cast<T*>(p);
    switch (cast_memo<T>.Find(type)) {
      case 1: return static_cast<T*>(p);
      case 0: return nullptr;
      default: break;
    }
    T* t = dynamic_cast<T*>(p);
    cast_memo<T>.Remember(type, t != nullptr);
    return t;
  }
}

template <class T>
T* ComponentAs(Component* c) { return FastCast<T>(c); }
}  // namespace detail

// Put at the top of every component class: names the class for logs, lets Instantiate copy it,
// and records which hooks it overrides. An optional `static constexpr int kExecutionOrder`
// (lower runs first, default 0) sets its place in every phase.
#define GZ_COMPONENT(Class)                                                              \
 public:                                                                                 \
  static constexpr const char* kTypeName = #Class;                                       \
  const char* TypeName() const override { return kTypeName; }                            \
  std::unique_ptr<::gz::Component> Clone() const override {                              \
    return ::gz::detail::CloneOf<Class>(*this);                                          \
  }                                                                                      \
  uint32_t HookMask() const override { /* in class scope, so private hooks count */    \
    using ::gz::detail::HookBit;                                                         \
    using P = ::gz::detail::PlainHook;                                                   \
    return HookBit<decltype(&Class::Awake), P>(::gz::detail::kHookAwake) |               \
           HookBit<decltype(&Class::OnEnable), P>(::gz::detail::kHookOnEnable) |         \
           HookBit<decltype(&Class::Start), P>(::gz::detail::kHookStart) |               \
           HookBit<decltype(&Class::Update), P>(::gz::detail::kHookUpdate) |             \
           HookBit<decltype(&Class::FixedUpdate), P>(::gz::detail::kHookFixedUpdate) |   \
           HookBit<decltype(&Class::LateUpdate), P>(::gz::detail::kHookLateUpdate) |     \
           HookBit<decltype(&Class::OnDisable), P>(::gz::detail::kHookOnDisable) |       \
           HookBit<decltype(&Class::OnDestroy), P>(::gz::detail::kHookOnDestroy) |       \
           HookBit<decltype(&Class::OnTriggerEnter), ::gz::detail::TriggerHook>(         \
               ::gz::detail::kHookOnTriggerEnter);                                       \
  }                                                                                      \
  int ExecutionOrder() const override { return ::gz::detail::ExecutionOrderOf<Class>(); } \
                                                                                         \
 public:

}  // namespace gz
