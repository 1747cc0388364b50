#pragma once
// DebugSceneManager: the debug scene that shows what each camera draws. Every tap steps to the
// next camera setup and names it on screen.
//
//   step before | main camera | UI camera | backdrop | text                      | step after
//   ------------+-------------+-----------+----------+---------------------------+-----------
//   -1          | on          | on        | off      | "Both Cameras Active"     | 0
//   0           | on          | off       | on       | "Only MainCamera Active"  | 1
//   1           | off         | on        | off      | "Only UiCamera Active"    | 2
//   2 or more   | on          | on        | off      | "Both Cameras Active"     | 0
//   below -1    | unchanged; "Incorrect step." is logged                          | step + 1

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace gz {
class Text;
}

namespace grimzel {

class DebugSceneManager : public gz::Behaviour {
  GZ_COMPONENT(DebugSceneManager)
  DebugSceneManager() = default;
  DebugSceneManager(const DebugSceneManager&) = default;

  // ---- Scene values -----------------------------------------------------------------------------
  gz::Ref<gz::GameObject> G_MainCamera;
  gz::Ref<gz::GameObject> G_UiCamera;
  int32_t step = -1;  // the setup shown last
  gz::Ref<gz::Text> T_TextIndication;
  gz::Ref<gz::GameObject> G_FondMainCamera;  // the backdrop behind the main camera's view
  GZ_FIELDS(G_MainCamera, G_UiCamera, step, T_TextIndication, G_FondMainCamera)

  // Shows the next setup (see the table above).
  void StepChange();

  void Start() override;   // the first setup
  void Update() override;  // the next one at each press
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
