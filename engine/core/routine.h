#pragma once
// Routines: C++20 coroutines owned by a component, advanced once per frame by the engine.
//
//   Routine Blink() {
//     co_await WaitForSeconds{0.1f};
//     lid.SetActive(false);
//     co_await NextFrame{};
//   }
//   StartCoroutine(Blink(), "Blink");
//
// Starting one runs its body at once, up to its first wait. When each wait resumes:
//
//   wait                      | resumes
//   --------------------------+--------------------------------------------------------------
//   WaitForSeconds{s}         | phase 4 of the first later frame whose scaled time has reached it
//   WaitForSecondsRealtime{s} | phase 4 of the first later frame whose real-time clock reached it
//   NextFrame{}               | phase 4 of the next frame
//   WaitForEndOfFrame{}       | phase 10 of this frame (after rendering), or the next one if
//                             | already there
//   WaitUntil{pred}           | phase 4 of the first later frame in which pred() is true
//   a RoutineHandle / Routine | when that routine ends (a Routine is started first)
//
// A routine ends with its body, when stopped, or when its owner's object is deactivated or
// destroyed. An exception thrown in its body is logged as "<Class>.<name>: <message>" and ends it.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace gz {

class Component;
class RoutineScheduler;

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Routine };

struct RoutineState;

struct RoutinePromise;

// Blocks for coroutine frames and routine records, kept on a free list of this thread once
// released: a routine that restarts itself every second or two (a blink, a glance) reuses the
// memory of the one before instead of allocating.
void* AllocateRoutineBlock(size_t bytes);
void FreeRoutineBlock(void* block, size_t bytes) noexcept;

template <class T>
struct RoutineAllocator {
  using value_type = T;
  RoutineAllocator() = default;
  template <class U>
  RoutineAllocator(const RoutineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateRoutineBlock(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { FreeRoutineBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RoutineAllocator<U>&) const {
    return true;
  }
};

}  // namespace detail

// A handle to a started routine; it outlives the routine safely.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

// The coroutine type. A Routine does nothing until a component starts it.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

namespace detail {

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineState> awaited;
  std::exception_ptr error;
  RoutineState* self = nullptr;  // set when started

  static void* operator new(size_t bytes) { return AllocateRoutineBlock(bytes); }
  static void operator delete(void* frame, size_t bytes) noexcept {
    FreeRoutineBlock(frame, bytes);
  }

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct Suspend {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  Suspend await_transform(WaitForSeconds w);
  Suspend await_transform(WaitForSecondsRealtime w);
  Suspend await_transform(NextFrame);
  Suspend await_transform(WaitForEndOfFrame);
  Suspend await_transform(WaitUntil w);
  Suspend await_transform(const RoutineHandle& h);
  Suspend await_transform(Routine r);
};

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<Life> owner_life;
  const char* name = "Routine";
  int64_t issued_frame = 0;
  bool running = false;   // inside a resume right now
  bool finished = false;  // body ended or stopped
  RoutineScheduler* scheduler = nullptr;
  std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one
  std::weak_ptr<RoutineState> weak_self;
};

}  // namespace detail

}  // namespace gz
