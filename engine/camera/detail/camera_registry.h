#pragma once
// The world's list of cameras, kept by Camera's attach and detach hooks so that finding the
// main camera (which game code does every frame) never walks the scene.

#include <vector>

#include "engine/core/system.h"

namespace gz {
class Camera;
}

namespace gz::detail {

class CameraRegistry : public System {
 public:
  uint32_t Phases() const override { return 0; }  // bookkeeping only
  void Run(FramePhase, World&) override {}

  void Add(Camera* camera) { cameras_.push_back(camera); }
  void Remove(Camera* camera);
  // In the order the cameras were attached.
  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace gz::detail
