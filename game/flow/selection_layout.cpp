/*
 * Compares the screen's aspect with the last one laid out and, when it differs, places the
 * portraits around the origin and then sets the camera's distance from the same row and column
 * counts. The stored aspect starts at 0, which no real screen has, so the first valid size is
 * always laid out.
 */
#include "game/flow/selection_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"

namespace grimzel {

void SelectionLayout::Awake() { Update(); }

void SelectionLayout::Update() {
  const gz::Input& in = input();
  if (in.screenWidth() <= 0 || in.screenHeight() <= 0) return;
  const float aspect = static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight());
  if (aspect != laid_out_for_) Arrange(aspect);
}

void SelectionLayout::Arrange(float aspect) {
  // Stored before the early returns, so an empty list is not retried every frame; portraits added
  // later wait for the next change of shape.
  laid_out_for_ = aspect;
  const int count = static_cast<int>(Portraits.size());
  if (count == 0) return;
  const int columns = std::min(count, aspect > 1.0f ? 3 : 2);
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    // An empty entry still keeps its cell, so the others do not move up.
    if (!Portraits[i]) continue;
    const int row = i / columns;
    // A last row that is not full sits centred.
    const int in_row = std::min(columns, count - row * columns);
    // With five portraits in three columns the last row holds two, at x = -2.8 and 2.8 for a 5.6
    // cell.
    const float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(in_row - 1)) * Cell.x;
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * Cell.y;
    Portraits[i]->SetLocalPosition({x, y, 0.0f});
  }
  gz::Camera* camera = GetComponent<gz::Camera>();
  if (!camera) return;
  const float tan_half = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float half_h = 0.5f * Cell.y * static_cast<float>(rows);
  const float half_w = 0.5f * Cell.x * static_cast<float>(columns);
  // The farther of two distances fits both height and width. Six portraits at aspect 0.5 and a 60
  // degree view need 14.5 for the height and 19.4 for the width, so the width decides.
  const float distance = std::max(half_h / tan_half, half_w / (tan_half * aspect));
  const gz::Vec3 at = transform().position();
  transform().SetPosition({at.x, at.y, -distance});
}

void SelectionLayout::RemapRefs(const gz::RefRemap& remap) {
  for (auto& p : Portraits) remap(p);
}

}  // namespace grimzel
