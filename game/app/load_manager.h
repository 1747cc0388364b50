#pragma once
// LoadManager: loads another scene in the background, reporting its progress in the log.
//
// FIXME: the scene flow completes this class: the loading cover (its canvas group faded in and
// out under the tween id "LoadingTween"), the progress bar, the "Loading..." label, and its
// fields. For now the workshop's change-character button needs only the load itself.

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace grimzel {

class LoadManager : public gz::Behaviour {
  GZ_COMPONENT(LoadManager)
  LoadManager() = default;
  LoadManager(const LoadManager&) = default;

  // Waits a frame, then loads the named scene in the background, logging
  // "Loading progress: <percent>%" every frame until the switch.
  gz::Routine LoadLevelAsynchronously(std::string SceneName);
};

}  // namespace grimzel
