#pragma once
// Engine systems: subsystems that take part in the frame (physics steps, animation, the UI event
// system, rendering, audio, the preference store). A system says which phases it wants.

#include <cstdint>

namespace gz {

class World;

enum class FramePhase : uint32_t {
  AfterInput = 1u << 0,      // input sampled, before Start (the UI event system routes here)
  FixedStep = 1u << 1,       // after FixedUpdate in each fixed step: move bodies, report triggers
  Animate = 1u << 2,         // after tweens: animators write what their clips animate
  AfterLateUpdate = 1u << 3, // skinning, particles, anything that must see the final pose
  Render = 1u << 4,
  EndOfFrame = 1u << 5,      // after end-of-frame routines and destroys
  Pause = 1u << 6,           // the app went to the background or lost focus
  Resume = 1u << 7,
  Quit = 1u << 8,
};

class System {
 public:
  virtual ~System() = default;
  // Bit mask of FramePhase values this system runs in.
  virtual uint32_t Phases() const = 0;
  virtual void Run(FramePhase phase, World& world) = 0;
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }
};

}  // namespace gz
