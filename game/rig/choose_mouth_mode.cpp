/*
 * Fires the "Open" and "Close" triggers of the mask animators along two separate paths. The
 * gesture methods look a mask up by its index in Animators, skip it when the target list already
 * holds it, and otherwise move it between CloseMasks and OpenMasks. Start files the masks as
 * closed before that. The button path remembers its last mask in PreviousMode instead.
 */
#include "game/rig/choose_mouth_mode.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/ref_remap.h"
#include "game/rig/drag_system.h"

namespace grimzel {

namespace {

using Masks = std::vector<gz::Ref<gz::Animator>>;

bool Holds(const Masks& masks, const gz::Ref<gz::Animator>& mask) {
  return std::find(masks.begin(), masks.end(), mask) != masks.end();
}

void Move(const gz::Ref<gz::Animator>& mask, Masks& from, Masks& to) {
  if (auto it = std::find(from.begin(), from.end(), mask); it != from.end()) from.erase(it);
  to.push_back(mask);
}

}  // namespace

void ChooseMouthMode::Start() {
  for (const gz::Ref<gz::Animator>& mask : Animators) CloseMasks.push_back(mask);
}

void ChooseMouthMode::OpenSpecificMask(int ID) {
  const gz::Ref<gz::Animator>& mask = Animators.at(static_cast<size_t>(ID));
  if (Holds(OpenMasks, mask)) return;
  Move(mask, CloseMasks, OpenMasks);
  mask->SetTrigger("Open");
}

void ChooseMouthMode::CloseSpecificMask(int ID) {
  const gz::Ref<gz::Animator>& mask = Animators.at(static_cast<size_t>(ID));
  if (Holds(CloseMasks, mask)) return;
  Move(mask, OpenMasks, CloseMasks);
  mask->SetTrigger("Close");
}

void ChooseMouthMode::CloseAllMasks() {
  for (size_t n = OpenMasks.size(); n > 0; --n) {
    // Copied, not referenced: Move erases the front element before it appends the mask, so a
    // reference would by then name the next mask or none.
    const gz::Ref<gz::Animator> mask = OpenMasks.front();
    mask->SetTrigger("Close");
    Move(mask, OpenMasks, CloseMasks);
  }
}

void ChooseMouthMode::OpenAllMasks() {
  for (size_t n = CloseMasks.size(); n > 0; --n) {
    const gz::Ref<gz::Animator> mask = CloseMasks.front();
    mask->SetTrigger("Open");
    Move(mask, CloseMasks, OpenMasks);
  }
}

void ChooseMouthMode::onClick(int Mode) {
  if (isChecked) return;
  // With PreviousMode 2, a click on 3 closes Animators[1], opens Animators[2] and stores 3; a
  // second click on 3 fires nothing.
  if (PreviousMode != -1 && PreviousMode != Mode)
    Animators.at(static_cast<size_t>(PreviousMode - 1))->SetTrigger("Close");
  if (Mode == PreviousMode) return;
  Animators.at(static_cast<size_t>(Mode - 1))->SetTrigger("Open");
  PreviousMode = Mode;
}

void ChooseMouthMode::ShowMask(int Mode) {
  Animators.at(static_cast<size_t>(Mode))->SetTrigger("Open");
  PreviousMode = Mode;
}

void ChooseMouthMode::HideMask(int Mode) {
  Animators.at(static_cast<size_t>(Mode))->SetTrigger("Close");
}

// The two lists are remapped along with Animators because Holds and Move compare references:
// entries still naming the source's animators would not match.
void ChooseMouthMode::RemapRefs(const gz::RefRemap& remap) {
  remap(Animators);
  remap(Sc_MouthModeManager);
  remap(OpenMasks);
  remap(CloseMasks);
}

}  // namespace grimzel
