#pragma once
// EyeParentHandle: marks the object that parents an eye's handles. It has no behaviour; scene
// code finds the object by it.

#include "engine/core/component.h"

namespace grimzel {

class EyeParentHandle : public gz::Behaviour {
  GZ_COMPONENT(EyeParentHandle)
  EyeParentHandle() = default;
  EyeParentHandle(const EyeParentHandle&) = default;
};

}  // namespace grimzel
