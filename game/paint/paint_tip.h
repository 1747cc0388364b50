#pragma once
// PaintTip: UI pictures that show the brush's paint colour (the brush-size tips, the splash
// over an opened pot). The brush manager colours one material; UI pictures carry their own
// colour, so this copies the material's tint onto them after the frame's changes.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Material;
class UiImage;
}  // namespace gz

namespace grimzel {

class PaintTip : public gz::Behaviour {
  GZ_COMPONENT(PaintTip)
  PaintTip() = default;
  PaintTip(const PaintTip&) = default;

  std::shared_ptr<gz::Material> Source;       // its "_TintColor" is the paint colour
  std::vector<gz::Ref<gz::UiImage>> Images;   // take that colour, keeping their own alpha
  GZ_FIELDS(Images)

  void LateUpdate() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
