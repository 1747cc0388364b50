#pragma once
// ChooseMouthMode: the row of mask animations that shows which mouth shape is being worked on.
// Each mask animator has the triggers "Open" and "Close"; Animators holds them in the order
// 0 mouth, 1 smile, 2 grin, 3 zigzag. The open and closed lists are what the mouth gestures
// use; onClick, ShowMask and HideMask fire the triggers for UI buttons without touching them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Animator;
}

namespace grimzel {

class DragSystem;

class ChooseMouthMode : public gz::Behaviour {
  GZ_COMPONENT(ChooseMouthMode)
  ChooseMouthMode() = default;
  ChooseMouthMode(const ChooseMouthMode&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  bool isChecked = false;  // onClick does nothing while set
  std::vector<gz::Ref<gz::Animator>> Animators;
  // The mask onClick (1-based) or ShowMask (0-based) opened last; -1 for none.
  int PreviousMode = -1;
  gz::Ref<DragSystem> Sc_MouthModeManager;
  std::vector<gz::Ref<gz::Animator>> OpenMasks;
  std::vector<gz::Ref<gz::Animator>> CloseMasks;
  GZ_FIELDS(isChecked, Animators, PreviousMode, Sc_MouthModeManager, OpenMasks, CloseMasks)

  // ---- Masks the gestures open and close ------------------------------------------------------
  void OpenSpecificMask(int ID);   // unless already open
  void CloseSpecificMask(int ID);  // unless already closed
  void CloseAllMasks();
  void OpenAllMasks();

  // ---- UI buttons ---------------------------------------------------------------------------
  void onClick(int Mode);   // 1-based
  void ShowMask(int Mode);  // 0-based
  void HideMask(int Mode);  // 0-based

  void Start() override;
  // Copies made by Instantiate point at their own copies of the objects these name.
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
