#include "engine/services/preference_store_system.h"

namespace gz {

uint32_t PreferenceStoreSystem::Phases() const {
  return static_cast<uint32_t>(FramePhase::EndOfFrame) | static_cast<uint32_t>(FramePhase::Pause) |
         static_cast<uint32_t>(FramePhase::Quit);
}

void PreferenceStoreSystem::Run(FramePhase phase, World&) {
  if (phase == FramePhase::EndOfFrame) {
    store_.SaveIfDirty();
  } else {
    store_.Save();
  }
}

}  // namespace gz
