/*
 * Lays out the registered canvases and collects what they show. Run calls Refresh in both phases,
 * but draw lists are rebuilt only after the late update. Refresh picks and sorts the visible root
 * canvases, then Walk goes down each tree, parent before child, passing on the rectangle and the
 * combined group state. The hit list is rebuilt on each refresh, while the draw list otherwise
 * keeps its last content.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_bindings.h"

namespace gz {

UiSystem::UiSystem(World& world) : world_(world) { RegisterUiPropertyBindings(); }

void UiSystem::Register(Canvas* canvas) {
  if (std::find(registered_.begin(), registered_.end(), canvas) == registered_.end())
    registered_.push_back(canvas);
}

// sorted_ holds bare pointers between refreshes, so the canvas must leave both lists at once.
void UiSystem::Unregister(Canvas* canvas) {
  std::erase(registered_, canvas);
  std::erase(sorted_, canvas);
}

void UiSystem::Run(FramePhase phase, World&) { Refresh(phase == FramePhase::AfterLateUpdate); }

void UiSystem::Refresh(bool build_draw_lists) {
  sorted_.clear();
  for (Canvas* c : registered_)
    if (c->IsAlive() && c->IsVisible() && c->isRootCanvas()) sorted_.push_back(c);
  // Registration follows creation, so a stable sort keeps ties in creation order. An insertion
  // sort: std::stable_sort takes a heap buffer every call, and there are only a few canvases.
  for (auto it = sorted_.begin(); it != sorted_.end(); ++it)
    std::rotate(std::upper_bound(sorted_.begin(), it, *it,
                                 [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; }),
                it, it + 1);

  const Vec2 screen{static_cast<float>(world_.input().screenWidth()),
                    static_cast<float>(world_.input().screenHeight())};
  for (Canvas* canvas : sorted_) {
    // Must come before the root's scale and rectangle are read below.
    canvas->UpdateRoot(screen);
    canvas->drawn().clear();
    UiDrawList& list = canvas->mutable_draw_list();
    if (build_draw_lists) {
      list.Clear();
      list.camera = canvas->camera();
      list.space = list.camera ? UiDrawList::Space::World : UiDrawList::Space::ScreenPixels;
      list.sortingOrder = canvas->sortingOrder;
    }
    const RectTransform* root = RectTransform::Of(canvas->gameObject());
    if (!root) continue;
    UiDrawContext context;
    // A scale factor of 2 with a root scale of 0.01 gives 200 pixels per world unit; a zero scale
    // falls back to 1 to avoid the division.
    const float root_scale = std::fabs(canvas->transform().lossyScale().x);
    context.pixelsPerWorldUnit = root_scale > 0.0f ? canvas->scaleFactor() / root_scale : 1.0f;
    // A root has no parent rectangle: its rect() is its own size.
    root->RefreshLayout();
    Walk(*root, root->rect(), Inherited{}, *canvas, build_draw_lists ? &context : nullptr);
  }
  last_refresh_frame_ = world_.time().frameCount;
}

// Expects rt's own layout to be refreshed and own_rect to match it. Inherited is passed by value,
// so a group's changes reach its descendants but not its siblings. A null draw means layout and
// hit list only.
void UiSystem::Walk(const RectTransform& rt, const Rect& own_rect, Inherited inherited,
                    Canvas& canvas, const UiDrawContext* draw) {
  const RectTransform::Parts& parts = rt.parts();
  if (const CanvasGroup* g = parts.group; g && g->enabled()) {
    // Resets before the group's own values apply: under a parent alpha of 0.5, a group of 0.4
    // yields 0.2, or 0.4 when it ignores parents.
    if (g->ignoreParentGroups) inherited = {};
    inherited.alpha *= g->alpha;
    inherited.interactable = inherited.interactable && g->interactable;
    inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
  }
  // Layout before the children are visited, so they are placed by this frame's rules.
  Rect rect = own_rect;
  // The fitter may change this element's rectangle, so it is read again before the grid and the
  // children use it.
  if (AspectRatioFitter* f = parts.fitter; f && f->enabled()) {
    f->Apply(const_cast<RectTransform&>(rt));
    rect = rt.rect();
  }
  if (const GridLayoutGroup* grid = parts.grid; grid && grid->enabled()) grid->Apply(rt, rect);
  if (Selectable* s = parts.selectable) s->RefreshTint(inherited.interactable);

  if (Graphic* graphic = parts.graphic; graphic && graphic->enabled()) {
    // Added before the children are walked, so a later entry is drawn over an earlier one. Entries
    // are made even at zero alpha.
    canvas.drawn().push_back(
        {graphic, rect, inherited.alpha, inherited.blocksRaycasts, inherited.interactable});
    if (draw) {
      UiDrawContext context = *draw;
      context.alpha = inherited.alpha;
      graphic->Draw(canvas.mutable_draw_list(), context);
    }
  }

  for (const Transform* child : rt.transform().children()) {
    const GameObject& g = child->gameObject();
    if (!g.activeSelf() || !g.IsAlive()) continue;
    if (const RectTransform* c = RectTransform::Of(g)) {
      c->RefreshLayoutIn(rect);
      Walk(*c, c->RectIn(rect), inherited, canvas, draw);
    }
  }
}

}  // namespace gz
