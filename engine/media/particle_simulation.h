#pragma once
// Advances every ParticleSystem on an active object, enabled, once a frame in
// FramePhase::AfterLateUpdate (after the final pose, so emitters carried by animated objects
// emit from where they are drawn), by the frame's scaled time.

#include "engine/core/system.h"

namespace gz {

class ParticleSimulation : public System {
 public:
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::AfterLateUpdate); }
  // After skinning.
  int Order() const override { return 10; }
  void Run(FramePhase phase, World& world) override;
};

}  // namespace gz
