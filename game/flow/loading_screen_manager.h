#pragma once
// LoadingScreenManager: the loading scene. When it wakes it waits WaitTime seconds and then loads
// the scene with build index SceneIndex in the background, while its text blinks (its alpha goes
// to 0 and back every second, for ever).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace gz {
class Text;
}

namespace grimzel {

class LoadingScreenManager : public gz::Behaviour {
  GZ_COMPONENT(LoadingScreenManager)
  LoadingScreenManager() = default;
  LoadingScreenManager(const LoadingScreenManager&) = default;

  int32_t SceneIndex = 0;         // build index of the scene to load (scene value)
  float WaitTime = 0.0f;          // seconds to wait first (scene value)
  gz::Ref<gz::Text> LoadingText;  // the blinking text (scene value)
  GZ_FIELDS(SceneIndex, WaitTime, LoadingText)

  gz::Routine LoadingScene(int32_t index);

  void Awake() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
