#pragma once
// MobilePermonance: holds the game at 30 frames a second without waiting for the display, which
// a phone's battery and a child's long play both prefer. Whichever of this and CheckSystem sets
// the rate last in a scene wins.

#include "engine/core/component.h"

namespace grimzel {

class MobilePermonance : public gz::Behaviour {
  GZ_COMPONENT(MobilePermonance)
  MobilePermonance() = default;
  MobilePermonance(const MobilePermonance&) = default;

  void Start() override;
};

}  // namespace grimzel
