/*
 * Carries a component's calls through its owner_ to the object, the world and the world's routine
 * scheduler, and fills the cast memo that FastCast reads. The forwarding methods dereference
 * owner_ directly, so a component must be attached before they are called.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace gz {

// Claims the first empty slot by compare-exchange, packing the answer into the address's low bit:
// a type at 0x1000 that matches is stored as 0x1001. With all 16 slots taken nothing is stored,
// and FastCast keeps using dynamic_cast for that class.
void detail::CastMemo::Remember(const std::type_info* type, bool is_a) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(type) | (is_a ? 1u : 0u);
  for (auto& slot : slots_) {
    // Reset for each slot, because a failed exchange overwrites it with the slot's value.
    uintptr_t expected = 0;
    if (slot.compare_exchange_strong(expected, value, std::memory_order_acq_rel)) return;
    if ((expected & ~uintptr_t{1}) == reinterpret_cast<uintptr_t>(type)) return;  // another thread was first
  }
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before attachment only the flag changes; there is no world to tell.
  if (owner_ && IsAlive()) owner_->world().OnComponentEnabledChanged(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && state_.awoken && IsAlive() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine, const char* routine_name) {
  // Only the object's activity is tested, not enabled_, so a disabled component can still start
  // routines.
  if (!owner_->activeInHierarchy()) {
    // As the engine's routines end with their owner's deactivation, one cannot start there.
    Log::Warning(std::string(TypeName()) + ".StartCoroutine: '" + routine_name +
                 "' not started: the object '" + owner_->name + "' is inactive");
    return {};
  }
  if (state_.destroying) {
    Log::Warning(std::string(TypeName()) + ".StartCoroutine: '" + routine_name +
                 "' not started: the component is being destroyed");
    return {};
  }
  return world().routines().Start(*this, std::move(routine), routine_name);
}

void Component::StopCoroutine(const RoutineHandle& handle) { world().routines().Stop(handle); }

void Component::StopAllCoroutines() { world().routines().StopOwnedBy(this); }

const Time& Component::time() const { return world().time(); }
Input& Component::input() const { return world().input(); }

}  // namespace gz
