/*
 * Computes a grid from scratch on each call: it gathers the active children, settles the column
 * and row counts, aligns the resulting block inside the padding and then writes each child's
 * placement. The only thing kept between calls is the capacity of the scratch list, which even the
 * const Apply overwrites, so one grid must not be laid out from two threads at once.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/detail/parts.h"
#include "engine/ui/rect_transform.h"

namespace gz {

void GridLayoutGroup::Apply(const RectTransform& self) const { Apply(self, self.rect()); }

void GridLayoutGroup::Apply(const RectTransform& self, const Rect& r) const {
  std::vector<RectTransform*>& children = children_;
  children.clear();
  for (const Transform* t : self.transform().children())
    if (t->gameObject().activeSelf())
      if (RectTransform* rt = RectTransform::Of(t->gameObject())) children.push_back(rt);
  const int n = static_cast<int>(children.size());
  if (n == 0) return;

  const float inner_w = r.width - padding.left - padding.right;
  const float inner_h = r.height - padding.top - padding.bottom;
  // n cells have only n - 1 gaps, so one gap is added to the space before dividing: 320 wide with
  // cells of 100 and gaps of 10 gives 330 / 110 = 3. A space smaller than one cell still gets one.
  auto fit = [](float inner, float cell, float gap) {
    // The small slack keeps an exact fit from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((inner + gap + 0.001f) / (cell + gap))));
  };
  int cols = 1, rows = 1;
  // Zero or negative counts become 1, which keeps the divisions below valid.
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      cols = count;
      // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
      rows = (n + cols - 1) / cols;
      break;
    case GridConstraint::FixedRowCount:
      rows = count;
      cols = (n + rows - 1) / rows;
      break;
    case GridConstraint::Flexible:
      if (startAxis == GridAxis::Horizontal) {
        cols = std::min(n, fit(inner_w, cellSize.x, spacing.x));
        rows = (n + cols - 1) / cols;
      } else {
        rows = std::min(n, fit(inner_h, cellSize.y, spacing.y));
        cols = (n + rows - 1) / rows;
      }
      break;
  }

  // A grid with fewer children than its constraint allows is as big as the cells in use, so a
  // centred half-empty row sits in the middle.
  if (startAxis == GridAxis::Horizontal) {
    cols = std::min(cols, n);
    // Filling row by row can leave fixed rows unused: 5 children with 4 fixed rows get 2 columns,
    // and those fill just 3 rows.
    rows = std::min(rows, (n + cols - 1) / cols);
  } else {
    rows = std::min(rows, n);
    cols = std::min(cols, (n + rows - 1) / rows);
  }
  const Vec2 block{cols * cellSize.x + (cols - 1) * spacing.x,
                   rows * cellSize.y + (rows - 1) * spacing.y};
  const Vec2 align = AnchorFraction(childAlignment);
  // Offsets from the grid's top-left corner, x right and y down.
  const float start_x = padding.left + (inner_w - block.x) * align.x;
  // The vertical fraction counts from the bottom while y here runs down, hence 1 - align.y. A
  // block larger than the space makes the difference negative, so it overflows on the side away
  // from its alignment.
  const float start_y = padding.top + (inner_h - block.y) * (1.0f - align.y);
  const bool from_right =
      startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool from_bottom =
      startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

  for (int i = 0; i < n; ++i) {
    // With 3 columns filled by rows, child 3 lands in column 0, row 1; a right-hand start corner
    // then mirrors it to column 2.
    int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
    int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
    if (from_right) col = cols - 1 - col;
    if (from_bottom) row = rows - 1 - row;
    RectTransform& child = *children[static_cast<size_t>(i)];
    const float x = start_x + col * (cellSize.x + spacing.x);
    const float y = start_y + row * (cellSize.y + spacing.y);
    const Vec2 pivot = child.pivot();
    // The position is that of the pivot, measured from the parent's top-left with y up: a cell of
    // 100 at x 110, y 0 with a centred pivot gives (160, -50).
    child.PlaceInParent(r, {0, 1}, {0, 1}, cellSize,
                        {x + pivot.x * cellSize.x, -(y + (1.0f - pivot.y) * cellSize.y)});
  }
}

void GridLayoutGroup::OnAttach() {
  detail::EnsureRectTransform(*this, false);
  detail::LinkUiPart(*this, &RectTransform::Parts::grid);
}

void GridLayoutGroup::OnDetach() { detail::UnlinkUiPart(*this, &RectTransform::Parts::grid); }

void GridLayoutGroup::Awake() {
  detail::EnsureRectTransform(*this, true);
  detail::LinkUiPart(*this, &RectTransform::Parts::grid);
}

}  // namespace gz
