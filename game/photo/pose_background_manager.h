#pragma once
// PoseBackgroundManager: the permission panel of the pose workshop. Its validation button asks
// for the camera and storage permissions the selfie and the gallery need, and the panel goes
// away 2 s later whatever the answers (the workshop shows its camera-cover button again while
// both are refused).

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace gz {
class Button;
class SoundEventEmitter;
}  // namespace gz

namespace grimzel {

class PoseBackgroundManager : public gz::Behaviour {
  GZ_COMPONENT(PoseBackgroundManager)
  PoseBackgroundManager() = default;
  PoseBackgroundManager(const PoseBackgroundManager&) = default;

  // The panel's validation button; its parent's parent is the panel itself.
  gz::Ref<gz::Button> requestValidation;
  GZ_FIELDS(requestValidation)

  void requestValidated();
  gz::Routine waitBeforeDisapear();
  void PlayPoseSound(gz::Ref<gz::SoundEventEmitter> HisEmitter);

  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
