#pragma once
// PoseSceneryFit: keeps the pose workshop's picture, and the roller blind that changes it,
// covering the whole view in the pose workshop at any aspect ratio, and out of the other
// workshops' sight.
//
// The picture lies on the backdrop strip, on the pose panel. A portrait screen sees about one
// panel, which the picture fills. A wider screen sees part of the neighbours too, so the
// scenery grows, evenly about its middle, until it covers the view (cropping as the saved
// photo's background does), and it is drawn only while the strip slides or rests on the pose
// panel: at rest in the hair workshop it would otherwise stand over the sky beside it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace gz {
class Renderer;
}

namespace grimzel {

class PoseSceneryFit : public gz::Behaviour {
  GZ_COMPONENT(PoseSceneryFit)
  PoseSceneryFit() = default;
  PoseSceneryFit(const PoseSceneryFit&) = default;

  float PanelWidth = 9.6f;  // the picture's size at scale 1, in world units
  float PanelHeight = 17.0f;
  std::vector<gz::Ref<gz::Renderer>> Shown;  // drawn only while the pose panel is in view
  float F_Scale = 1.0f;                      // the scale in use
  bool B_InView = true;
  GZ_FIELDS(PanelWidth, PanelHeight, Shown, F_Scale, B_InView)

  // The even scale that makes a picture of the panel's size, its middle `offset_y` above or
  // below the view's, cover a view of that size; never below 1.
  static float CoverScale(float panel_width, float panel_height, float view_width, float view_height,
                          float offset_y);

  void LateUpdate() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  float last_x_ = 0.0f;  // the scenery's x in the world last frame
  bool measured_ = false;
};

}  // namespace grimzel
