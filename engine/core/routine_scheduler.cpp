/*
 * Keeps one shared record per started coroutine and drives its body from one wait to the next.
 * Start adds the record and runs the body; the two frame passes check what each routine waits for
 * and hand the ready ones to Resume, which calls Finish once a body has ended, thrown or been
 * stopped. Finish destroys the coroutine frame and resumes the routines waiting for it, so a chain
 * of endings runs nested in one call. Records leave the list only in Compact, at the end of a
 * pass, or in StopAll, so the loops can walk it by index while bodies add more.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {

using detail::RoutineState;
using detail::WaitKind;

RoutineScheduler::~RoutineScheduler() { StopAll(); }

double RoutineScheduler::ScaledNow() const { return world_.time().timeAsDouble; }
double RoutineScheduler::RealNow() const { return world_.time().realtimeSinceStartup; }
int64_t RoutineScheduler::Frame() const { return world_.time().frameCount; }
// Inside frame 10 a wait is issued as 10, so that frame's pass skips it and frame 11 takes it.
// Between frames, with the counter at 10, it is issued as 9 and the pass of frame 10 may already
// resume it.
int64_t RoutineScheduler::IssueFrame() const {
  return world_.inFrame() ? Frame() : Frame() - 1;
}

// Only the pointer of name is kept, so the text must outlive the routine. An empty Routine gives
// an empty handle and leaves no record in the list.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const char* name) {
  auto s = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>());
  s->handle = routine.Release();
  if (!s->handle) return {};
  s->owner = &owner;
  s->owner_life = owner.Life();
  s->name = name;
  s->scheduler = this;
  s->weak_self = s;
  // The waits reach the scheduler and the record through self, so it must be set before the body
  // first runs.
  s->handle.promise().self = s.get();
  routines_.push_back(s);
  RoutineHandle handle(s);
  Resume(s);
  return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished) return;
  // A routine ends with its owner's object. The object may already be inactive (or dying) while
  // the routines of its components are stopped one by one; a routine woken by another's end in
  // that window ends too instead of running on.
  if (!s->owner_life->alive || s->owner->engine_state().destroying ||
      !s->owner->gameObject().activeInHierarchy()) {
    Finish(*s);
    return;
  }
  // This reference stays valid across the resume: while running is set, Finish only marks the
  // record and leaves the frame alone.
  auto& promise = s->handle.promise();
  promise.wait = WaitKind::None;
  promise.condition = nullptr;
  promise.awaited.reset();
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      // The body may have destroyed its own owner, so the type name is read only while the owner
      // is alive.
      Log::Error(std::string(s->owner_life->alive ? s->owner->TypeName() : "Component") + "." +
                 s->name + ": " + e.what());
    } catch (...) {
      Log::Error(std::string(s->owner_life->alive ? s->owner->TypeName() : "Component") + "." +
                 s->name + ": unknown exception");
    }
    promise.error = nullptr;
    Finish(*s);
    return;
  }
  if (s->finished || s->handle.done()) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.running) {
    // Stopped from inside its own body: the frame is destroyed once the body suspends.
    s.finished = true;
    return;
  }
  // A record marked finished that still has its frame was stopped from inside its body; it goes on
  // to be destroyed and to wake its waiters. Only one without a frame is done with.
  const bool was_finished = s.finished && !s.handle;
  if (was_finished) return;
  s.finished = true;
  if (s.handle) {
    s.handle.destroy();
    s.handle = nullptr;
  }
  // The list is moved out first, so the loop does not depend on the record while the woken bodies
  // run.
  auto waiters = std::move(s.waiters);
  for (auto& w : waiters)
    if (auto waiter = w.lock(); waiter && !waiter->finished) Resume(waiter);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.state().lock()) Finish(*s);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  // Index loop: finishing may wake waiters, which may start new routines.
  for (size_t i = 0; i < routines_.size(); ++i) {
    // The copied pointer keeps the record alive even if a new routine makes the vector reallocate.
    // The size is read again on each turn, so routines added by woken waiters are checked too.
    auto s = routines_[i];
    if (s->owner == owner && !s->finished) Finish(*s);
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    // With its waiters dropped first, ending this routine wakes no other one.
    s->waiters.clear();
    if (!s->finished || s->handle) {
      s->running = false;
      Finish(*s);
    }
  }
  routines_.clear();
}

void RoutineScheduler::ResumeFramePhase() {
  const int64_t frame = Frame();
  const double now = ScaledNow();
  const double real = RealNow();
  const size_t count = routines_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->finished) continue;
    if (!s->owner_life->alive) {
      Finish(*s);
      continue;
    }
    auto& p = s->handle.promise();
    if (s->issued_frame >= frame) continue;
    bool ready = false;
    switch (p.wait) {
      // The tolerance absorbs rounding in the summed clock: for a wait until 0.5, a clock at
      // 0.499995 already counts, as the limit is 0.49999.
      case WaitKind::Seconds: ready = now >= p.until - kTimeEpsilon; break;
      case WaitKind::Realtime: ready = real >= p.until - kTimeEpsilon; break;
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Until: {
        try {
          // An empty condition counts as met. One that throws is logged and ends its routine,
          // while the pass goes on with the next.
          ready = !p.condition || p.condition();
        } catch (const std::exception& e) {
          Log::Error(std::string(s->owner->TypeName()) + "." + s->name + ": " + e.what());
          Finish(*s);
          continue;
        } catch (...) {
          Log::Error(std::string(s->owner->TypeName()) + "." + s->name + ": unknown exception");
          Finish(*s);
          continue;
        }
        break;
      }
      // End-of-frame waits belong to the other pass, and a routine waiting for another is resumed
      // by Finish.
      default: break;
    }
    if (ready) Resume(s);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const int64_t frame = Frame();
  // While this is set, a new end-of-frame wait is issued for the next frame: in frame 7 it gets 8,
  // which fails the check below until frame 8.
  in_end_of_frame_ = true;
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->finished) continue;
    if (!s->owner_life->alive) {
      Finish(*s);
      continue;
    }
    auto& p = s->handle.promise();
    if (p.wait == WaitKind::EndOfFrame && s->issued_frame <= frame) Resume(s);
  }
  in_end_of_frame_ = false;
  Compact();
}

// A routine still inside its body keeps its frame and its record, since only a suspended coroutine
// may be destroyed. Removal keeps the order of the rest, so routines go on resuming in the order
// they were started.
void RoutineScheduler::Compact() {
  for (auto& s : routines_)
    if (s->finished && s->handle && !s->running) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& s) { return s->finished && !s->handle; }),
                  routines_.end());
}

// Finished records can stay listed until the next Compact, so the size of the list would count too
// many.
int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (auto& s : routines_)
    if (!s->finished) ++n;
  return n;
}

}  // namespace gz
