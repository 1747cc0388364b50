#pragma once
// UiSystem: the per-frame work of every canvas. It runs twice a frame:
//
//   FramePhase::AfterInput       lay out (canvas roots follow the screen, grids and aspect
//                                fitters place their elements) and list the graphics of each
//                                canvas in drawing order for hit tests; the event system
//                                (ui/event_system.h) routes this frame's touches right after
//   FramePhase::AfterLateUpdate  lay out again and rebuild each canvas's draw list, so the
//                                renderer sees the final state of the frame
//
// Only graphics on active objects whose ancestors up to the canvas all carry a RectTransform are
// part of a canvas; a plain object in between cuts its branch off.

#include <vector>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace gz {

class Canvas;
class RectTransform;
struct UiDrawContext;

class UiSystem : public System {
 public:
  explicit UiSystem(World& world);
  // The world's UI system, made on first use.
  static UiSystem& Of(World& world) { return world.GetSystem<UiSystem>(); }

  // ---- Canvases ------------------------------------------------------------------------------
  // Root canvases that are visible (Canvas::IsVisible), in drawing order (as of the last refresh).
  const std::vector<Canvas*>& canvases() const { return sorted_; }
  // Lays out every canvas now and rebuilds its hit list (and draw list when asked). Game code
  // rarely needs this: the frame does it.
  void Refresh(bool build_draw_lists = false);
  // Frame count of the last refresh, so callers can tell whether the lists are fresh.
  int64_t lastRefreshFrame() const { return last_refresh_frame_; }

  // ---- Engine side ---------------------------------------------------------------------------
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  uint32_t Phases() const override {
    return static_cast<uint32_t>(FramePhase::AfterInput) |
           static_cast<uint32_t>(FramePhase::AfterLateUpdate);
  }
  int Order() const override { return -100; }  // before the event system
  void Run(FramePhase phase, World& world) override;

 private:
  struct Inherited {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  void Walk(const RectTransform& rt, const Rect& own_rect, Inherited inherited, Canvas& canvas,
            const UiDrawContext* draw);

  World& world_;
  std::vector<Canvas*> registered_;
  std::vector<Canvas*> sorted_;
  int64_t last_refresh_frame_ = -1;
};

}  // namespace gz
