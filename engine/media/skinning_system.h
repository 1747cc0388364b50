#pragma once
// Poses every skinned-mesh renderer on an active object once a frame, in
// FramePhase::AfterLateUpdate: after animation and LateUpdate have set the bones, before drawing.
// Renderers whose bones, weights and mesh did not change keep last frame's pose.

#include "engine/core/system.h"

namespace gz {

class SkinningSystem : public System {
 public:
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::AfterLateUpdate); }
  void Run(FramePhase phase, World& world) override;
  // Poses recomputed in the last run (tests and the frame-rate overlay read it).
  int lastPosedCount() const { return last_posed_; }

 private:
  int last_posed_ = 0;
};

}  // namespace gz
