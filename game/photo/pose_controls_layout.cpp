/*
 * Moves a list of UI rectangles and a card to stored spots, with one set for each screen shape.
 * Update compares the current shape with the last one arranged and calls Arrange only on a
 * difference or the first time, so between changes nothing is repositioned here.
 */
#include "game/photo/pose_controls_layout.h"

#include <algorithm>
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/ui/rect_transform.h"

namespace grimzel {

namespace {

void Place(gz::RectTransform& rt, const gz::Vec4& spot) {
  // Equal anchors pin the rectangle to one point of its parent, so it does not stretch with it.
  rt.SetAnchors({spot.x, spot.y}, {spot.x, spot.y});
  rt.SetAnchoredPosition({spot.z, spot.w});
}

}  // namespace

void PoseControlsLayout::Awake() { Update(); }

void PoseControlsLayout::Update() {
  const gz::Input& in = input();
  // Without this, a 0 x 0 screen would count as landscape.
  if (in.screenWidth() <= 0 || in.screenHeight() <= 0) return;
  const bool landscape = IsLandscape(in.screenWidth(), in.screenHeight());
  // B_Landscape starts false, so without arranged_ a screen that starts in portrait would not be
  // laid out.
  if (!arranged_ || landscape != B_Landscape) Arrange(landscape);
}

void PoseControlsLayout::Arrange(bool landscape) {
  arranged_ = true;
  B_Landscape = landscape;
  const std::vector<gz::Vec4>& spots = landscape ? LandscapeSpots : PortraitSpots;
  if (spots.size() < Controls.size())
    gz::Log::Warning("PoseControlsLayout: " + std::to_string(Controls.size()) + " controls but " +
                   std::to_string(spots.size()) + " spots; the others stay where they are");
  const size_t n = std::min(spots.size(), Controls.size());
  for (size_t i = 0; i < n; ++i)
    if (Controls[i]) Place(*Controls[i], spots[i]);
  if (Card) {
    Place(*Card, landscape ? LandscapeCard : PortraitCard);
    Card->SetSizeDelta(landscape ? LandscapeCardSize : PortraitCardSize);
  }
}

void PoseControlsLayout::RemapRefs(const gz::RefRemap& remap) {
  for (auto& c : Controls) remap(c);
  remap(Card);
}

}  // namespace grimzel
