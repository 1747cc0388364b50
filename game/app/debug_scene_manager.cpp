/*
 * Cycles through three camera setups, one per press, with the first shown at Start. StepChange
 * holds the whole state machine in step, and uses the scene's references unchecked, so all four
 * must be set.
 */
#include "game/app/debug_scene_manager.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/ui/text.h"

namespace grimzel {

void DebugSceneManager::Start() { StepChange(); }

void DebugSceneManager::Update() {
  if (input().PointerDown()) StepChange();
}

void DebugSceneManager::StepChange() {
  const int32_t s = step;
  // Advanced before the check, so a bad value climbs back by itself: -3 warns twice, then reaches
  // -1 and shows both cameras.
  step = s + 1;
  if (s < -1) {
    gz::Log::Warning("Incorrect step.");
    return;
  }
  switch (s) {
    case 0:
      G_MainCamera->SetActive(true);
      G_UiCamera->SetActive(false);
      G_FondMainCamera->SetActive(true);
      T_TextIndication->text = "Only MainCamera Active";
      break;
    case 1:
      G_MainCamera->SetActive(false);
      G_UiCamera->SetActive(true);
      G_FondMainCamera->SetActive(false);
      T_TextIndication->text = "Only UiCamera Active";
      break;
    default:  // -1 at the start, and 2 or more: back to both
      G_MainCamera->SetActive(true);
      G_UiCamera->SetActive(true);
      G_FondMainCamera->SetActive(false);
      T_TextIndication->text = "Both Cameras Active";
      // Replaces the s + 1 stored above, so the next press takes case 0.
      step = 0;
      break;
  }
}

void DebugSceneManager::RemapRefs(const gz::RefRemap& remap) {
  remap(G_MainCamera);
  remap(G_UiCamera);
  remap(T_TextIndication);
  remap(G_FondMainCamera);
}

}  // namespace grimzel
