#pragma once
// CanvasGroup: fades and locks a whole branch of the UI. Its alpha multiplies the colour alpha of
// every graphic below it; `interactable` off makes every control below it ignore input; and
// `blocksRaycasts` off lets touches pass through the graphics below it to whatever is underneath.
// Groups nest by multiplying (alpha) and by AND (the two flags), unless a group ignores its
// parents. A disabled group has no effect.
//
// A group that blocks does so through its graphics: a loading cover swallows every touch because
// its full-screen image is hit first, even at alpha 0. Turn `blocksRaycasts` off (or deactivate
// the cover) once it has faded out.

#include "engine/core/component.h"

namespace gz {

class CanvasGroup : public Component {
  GZ_COMPONENT(CanvasGroup)
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;
};

}  // namespace gz
