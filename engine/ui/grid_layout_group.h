#pragma once
// GridLayoutGroup: places its active children in a grid of equal cells, in child order, inside
// its rectangle less the padding. Each frame it anchors every child to the grid's top-left corner,
// sizes it to the cell and puts it in its cell (the child's pivot is respected). The sticker
// library's buttons are laid out by one per category.
//
//   Flexible          as many columns as fit the width (at least one), rows as needed
//   FixedColumnCount  constraintCount columns
//   FixedRowCount     constraintCount rows
//
// The block of cells in use (a half-empty grid counts only the columns and rows it fills) is
// placed in the free space by childAlignment.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/ui/text_anchor.h"

namespace gz {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
  GZ_COMPONENT(GridLayoutGroup)
  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup&) = default;

  RectOffset padding;
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;  // fill rows first (Horizontal) or columns first
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  // Places the children of `self` (the grid's own RectTransform) now; the UI system calls it
  // every frame.
  void Apply(const RectTransform& self) const;
  // The same when the grid's rectangle is already known.
  void Apply(const RectTransform& self, const Rect& self_rect) const;

  void OnAttach() override;
  void OnDetach() override;
  void Awake() override;

 private:
  mutable std::vector<RectTransform*> children_;  // scratch, kept to avoid a per-frame allocation
};

}  // namespace gz
