#include "engine/core/routine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace gz {

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {

namespace {

// Size classes of 64 bytes up to 4 KiB; a bigger frame goes straight to the heap.
constexpr size_t kBlockStep = 64;
constexpr size_t kBlockClasses = 64;

struct FreeBlock {
  FreeBlock* next;
};

struct BlockLists {
  FreeBlock* heads[kBlockClasses] = {};
  ~BlockLists() {
    for (FreeBlock*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};
thread_local BlockLists t_blocks;

size_t BlockClass(size_t bytes) {
  return (std::max<size_t>(bytes, 1) + kBlockStep - 1) / kBlockStep - 1;
}

}  // namespace

// Under AddressSanitizer every block goes straight to the heap, so a frame used after its routine
// ended is still caught instead of landing in a reused block.
#if defined(__SANITIZE_ADDRESS__)
#define GZ_ROUTINE_BLOCKS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GZ_ROUTINE_BLOCKS_ON_HEAP 1
#endif
#endif
#ifndef GZ_ROUTINE_BLOCKS_ON_HEAP
#define GZ_ROUTINE_BLOCKS_ON_HEAP 0
#endif

void* AllocateRoutineBlock(size_t bytes) {
  if constexpr (GZ_ROUTINE_BLOCKS_ON_HEAP) return ::operator new(bytes);
  const size_t c = BlockClass(bytes);
  if (c >= kBlockClasses) return ::operator new(bytes);
  if (FreeBlock* b = t_blocks.heads[c]) {
    t_blocks.heads[c] = b->next;
    return b;
  }
  return ::operator new((c + 1) * kBlockStep);
}

void FreeRoutineBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if constexpr (GZ_ROUTINE_BLOCKS_ON_HEAP) {
    ::operator delete(block);
    return;
  }
  const size_t c = BlockClass(bytes);
  if (c >= kBlockClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = t_blocks.heads[c];
  t_blocks.heads[c] = b;
}

namespace {
// A wait of NaN seconds would never end; it waits for the next frame instead.
double WaitSeconds(float seconds, const char* wait) {
  if (!std::isnan(seconds)) return seconds;
  Log::Warning(std::string(wait) + ": the time to wait is not a number; the routine resumes in the next frame");
  return 0.0;
}
}  // namespace

RoutinePromise::Suspend RoutinePromise::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  until = self->scheduler->ScaledNow() + WaitSeconds(w.seconds, "WaitForSeconds");
  self->issued_frame = self->scheduler->IssueFrame();
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::Realtime;
  until = self->scheduler->RealNow() + WaitSeconds(w.seconds, "WaitForSecondsRealtime");
  self->issued_frame = self->scheduler->IssueFrame();
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  self->issued_frame = self->scheduler->IssueFrame();
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitForEndOfFrame) {
  wait = WaitKind::EndOfFrame;
  // Asked during the end-of-frame pass itself: the next frame's end.
  self->issued_frame = self->scheduler->Frame() + (self->scheduler->in_end_of_frame_ ? 1 : 0);
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  condition = std::move(w.condition);
  self->issued_frame = self->scheduler->IssueFrame();
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(const RoutineHandle& h) {
  // Stopped from inside its own body (its object was just deactivated): stop at this wait.
  if (self->finished) return {false};
  auto target = h.state().lock();
  if (!target || target->finished) return {true};
  wait = WaitKind::Routine;
  awaited = target;
  target->waiters.push_back(self->weak_self);
  return {false};
}

RoutinePromise::Suspend RoutinePromise::await_transform(Routine r) {
  RoutineHandle h = self->scheduler->Start(*self->owner, std::move(r), self->name);
  return await_transform(h);
}

}  // namespace detail
}  // namespace gz
