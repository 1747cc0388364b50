#pragma once
// SelectionLayout: lays the character selection's portraits out in a grid that suits the
// screen (two columns in portrait, three in landscape) and moves its camera back until the
// whole grid is in view, whenever the screen's shape changes.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {
class Transform;
}

namespace grimzel {

class SelectionLayout : public gz::Behaviour {
  GZ_COMPONENT(SelectionLayout)
  SelectionLayout() = default;
  SelectionLayout(const SelectionLayout&) = default;

  std::vector<gz::Ref<gz::Transform>> Portraits;  // in selection order (on this camera's object)
  gz::Vec2 Cell{5.6f, 5.6f};                      // room for one portrait, in world units
  GZ_FIELDS(Cell)

  void Awake() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void Arrange(float aspect);
  float laid_out_for_ = 0.0f;
};

}  // namespace grimzel
