#pragma once
// PoseControlsLayout: puts the pose workshop's controls where they leave the character in view,
// for the screen's shape, whenever that shape changes (a phone turned over included).
//
//   screen      | the controls
//   ------------+-----------------------------------------------------------------------------
//   portrait    | a row along the bottom: the poses in their tray, the selfie and the camera
//               | buttons above its ends; the selfie's way out at the top, above the head
//   landscape   | the character stands in the middle third, so the controls go to the sides,
//   (and square)| where the thumbs of a child holding a tablet are: the poses in a column on
//               | the left, the selfie, its way out and the camera on the right
//
// Each control is anchored on the canvas (its parents stretch over it), so a spot is an anchor
// and a position from it, in the canvas's reference units. The navigator slides the tray's
// parent in and out by its anchored position; the spots below it never touch that.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {
class RectTransform;
}

namespace grimzel {

class PoseControlsLayout : public gz::Behaviour {
  GZ_COMPONENT(PoseControlsLayout)
  PoseControlsLayout() = default;
  PoseControlsLayout(const PoseControlsLayout&) = default;

  std::vector<gz::Ref<gz::RectTransform>> Controls;
  // One spot per control: (anchor x, anchor y, x, y).
  std::vector<gz::Vec4> PortraitSpots;
  std::vector<gz::Vec4> LandscapeSpots;
  // The tray's card behind the poses: a row in portrait, a column in landscape.
  gz::Ref<gz::RectTransform> Card;
  gz::Vec4 PortraitCard;   // (anchor x, anchor y, x, y)
  gz::Vec4 LandscapeCard;
  gz::Vec2 PortraitCardSize;
  gz::Vec2 LandscapeCardSize;
  bool B_Landscape = false;  // the layout in use
  GZ_FIELDS(Controls, PortraitSpots, LandscapeSpots, Card, PortraitCard, LandscapeCard, PortraitCardSize,
            LandscapeCardSize, B_Landscape)

  // A screen at least as wide as it is tall has room beside the character.
  static bool IsLandscape(int width, int height) { return width >= height; }

  void Awake() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void Arrange(bool landscape);
  bool arranged_ = false;
};

}  // namespace grimzel
