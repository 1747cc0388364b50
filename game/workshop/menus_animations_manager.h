#pragma once
// MenusAnimationsManager: the workshop scene's navigator, on the main camera's object beside the
// manager. It knows which workshop is open and which gesture owns the finger.
//
// FIXME: only the fields the face rig reads are here. The navigation (swipe, arrows, markers,
// the ten workshop events and their listeners, the pulls, the shower and the lamp) completes
// this class; until then the open workshop is a scene value, and nothing clears B_StopSwipe at
// a release.

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace grimzel {

class MenusAnimationsManager : public gz::Behaviour {
  GZ_COMPONENT(MenusAnimationsManager)
  MenusAnimationsManager() = default;
  MenusAnimationsManager(const MenusAnimationsManager&) = default;

  // Screen point where the tracked swipe began; zero while no swipe is tracked. Non-zero means
  // the swipe owns the finger, so a handle drag keeps out.
  gz::Vec3 OriginPos;
  // The open workshop: 0 makeup, 1 grimace, 2 hair, 3 pose.
  int ActualWorkshop = 0;
  // Another gesture (a handle drag, a bubble, a pull, the shower) owns the finger until it lifts.
  bool B_StopSwipe = false;
};

}  // namespace grimzel
