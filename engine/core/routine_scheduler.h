#pragma once
// Runs the routines of one world: starts them, resumes them in the frame's routine phase and at
// the end of the frame, and ends them with their owners.

#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace gz {

class World;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the body at once up to its first wait.
  RoutineHandle Start(Component& owner, Routine routine, const char* name);
  void Stop(const RoutineHandle& handle);
  // Every routine of this component (its object was deactivated or destroyed, or asked).
  void StopOwnedBy(const Component* owner);
  void StopAll();

  // Phase 4: waits on time, the next frame, a condition.
  void ResumeFramePhase();
  // Phase 10: waits for the end of the frame.
  void ResumeEndOfFrame();

  int RunningCount() const;

  // Used by the waits.
  double ScaledNow() const;
  double RealNow() const;
  int64_t Frame() const;
  // The frame a wait is counted from: between frames, the one that just ended.
  int64_t IssueFrame() const;

 private:
  void Resume(const std::shared_ptr<detail::RoutineState>& s);
  void Finish(detail::RoutineState& s);
  void Compact();

  World& world_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  bool in_end_of_frame_ = false;
  friend struct detail::RoutinePromise;
};

}  // namespace gz
