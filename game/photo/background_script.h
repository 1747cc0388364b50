#pragma once
// BackgroundScript: the pose workshop's backgrounds. A pull of the background handle steps to
// the next picture, shown both on the UI image and on the 3D backdrop's material. The UI image
// stands behind the character (see BackgroundCamera) and shows only while a capture is taken
// outside the selfie, in place of the 3D backdrop it hides.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Material;
class Sprite;
class UiImage;
}  // namespace gz

namespace grimzel {

class BackgroundScript : public gz::Behaviour {
  GZ_COMPONENT(BackgroundScript)
  BackgroundScript() = default;
  BackgroundScript(const BackgroundScript&) = default;

  std::vector<std::shared_ptr<gz::Sprite>> Backgrounds;
  gz::Ref<gz::UiImage> I_background;
  std::shared_ptr<gz::Material> M_3dSprite;  // the backdrop's pose panel
  int index = 0;
  GZ_FIELDS(I_background, index)

  // Steps to the next picture (after the last, the first) and shows it.
  void NextBackground();

  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void Show();
};

}  // namespace grimzel
