#include "game/photo/pose_scenery_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/math/mathf.h"
#include "engine/media/renderer.h"

namespace grimzel {

float PoseSceneryFit::CoverScale(float panel_width, float panel_height, float view_width, float view_height,
                                 float offset_y) {
  if (!(panel_width > 0.0f) || !(panel_height > 0.0f)) return 1.0f;
  const float across = view_width / panel_width;
  const float up = (view_height + 2.0f * std::fabs(offset_y)) / panel_height;
  const float s = std::max({1.0f, across, up});
  return std::isfinite(s) ? s : 1.0f;
}

void PoseSceneryFit::LateUpdate() {
  const gz::Camera* camera = gz::Camera::main(world());
  const gz::Input& in = input();
  if (!camera || camera->orthographic || in.screenWidth() <= 0 || in.screenHeight() <= 0) return;
  gz::Transform& t = transform();
  const gz::Vec3 at = t.position(), eye = camera->transform().position();
  const float depth = at.z - eye.z;  // the workshop's camera looks along +z
  if (!(depth > 0.0f)) return;
  const float view_height = 2.0f * depth * std::tan(0.5f * camera->fieldOfView * gz::kDeg2Rad);
  const float view_width =
      view_height * static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight());
  // The scale stays what it was while the strip slides by: measured from the panel's own
  // height, not from where the slide has it across.
  F_Scale = CoverScale(PanelWidth, PanelHeight, view_width, view_height, at.y - eye.y);
  const gz::Vec3 scale{F_Scale, F_Scale, F_Scale};
  if (t.localScale() != scale) t.SetLocalScale(scale);  // a resting view marks nothing moved
  // A view one panel wide never sees past the panel beside it. A wider one would see the picture
  // over the next workshop's sky, so there it is drawn only while the strip slides (it comes and
  // goes with the strip) or rests on the pose panel.
  const bool sliding = measured_ && std::fabs(at.x - last_x_) > 1e-4f;
  measured_ = true;
  last_x_ = at.x;
  const bool in_view = F_Scale <= 1.0f || sliding || std::fabs(at.x - eye.x) < 0.5f * PanelWidth;
  if (in_view == B_InView) return;
  B_InView = in_view;
  for (const auto& r : Shown)
    if (r) r->SetEnabled(in_view);
}

void PoseSceneryFit::RemapRefs(const gz::RefRemap& remap) {
  for (auto& r : Shown) remap(r);
}

}  // namespace grimzel
