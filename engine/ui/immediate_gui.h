#pragma once
// ImmediateGui: the tiny immediate-mode layer for diagnostics such as the frame-rate window. Code
// that runs every frame (an Update or LateUpdate) asks for windows and labels; they are drawn over
// everything else from drawList(), which starts empty each frame.
//
// Coordinates are GUI points: screen pixels with the origin at the top-left and y down, the way
// such layouts are written; the pointer is converted. Inside a window, rectangles are relative to
// the window's top-left corner.
//
//   startRect = gui.Window(0, startRect, [&](int) {
//     gui.Label({0, 0, startRect.width, startRect.height}, sFPS + " FPS", style);
//     if (allowDrag) gui.DragWindow({0, 0, screen_w, screen_h});  // any point inside drags
//   });
//
// Dragging, frame by frame, with the primary pointer:
//
//   frame | pointer                                     | Window returns
//   ------+---------------------------------------------+-------------------------------------
//     1   | pressed inside the window and its drag area | the rectangle as given; drag begins
//     2   | held, moved by (dx, dy) since frame 1       | the rectangle moved by (dx, dy)
//     3   | released                                    | the rectangle where it was left
//
// When windows overlap, the one asked for last is on top and takes the press.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/text/font_set.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_anchor.h"

namespace gz {

struct GuiStyle {
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Regular;
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

class ImmediateGui : public System {
 public:
  explicit ImmediateGui(World& world) : world_(world) {}
  static ImmediateGui& Of(World& world) { return world.GetSystem<ImmediateGui>(); }

  // ---- Look --------------------------------------------------------------------------------
  Color color = Color::White();                   // tints everything drawn after it is set
  Color windowColor{0.12f, 0.12f, 0.12f, 0.75f};  // a window's background
  GuiStyle titleStyle{.fontSize = 14, .alignment = TextAnchor::UpperCenter};

  // ---- Drawing -----------------------------------------------------------------------------
  // Draws window `id` at `rect` with `content` inside; returns its rectangle after any drag.
  Rect Window(int id, Rect rect, const std::function<void(int id)>& content,
              std::string_view title = {});
  // Inside a window's content: pressing within `area` (window coordinates, clipped to the
  // window) starts dragging the window.
  void DragWindow(Rect area);
  // A text in a rectangle (window coordinates inside a window, GUI points outside).
  void Label(Rect rect, std::string_view text, const GuiStyle& style = {});

  // ---- State -------------------------------------------------------------------------------
  // The primary pointer in GUI points.
  Vec2 pointerPosition() const { return pointer_; }
  bool IsDragging(int id) const { return dragging_ && drag_id_ == id; }
  // What was asked for this frame, in screen pixels (origin bottom-left).
  const UiDrawList& drawList() const { return list_; }

  // ---- System ------------------------------------------------------------------------------
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::AfterInput); }
  int Order() const override { return 50; }
  void Run(FramePhase phase, World& world) override;

 private:
  // GUI points to the list's pixels.
  std::array<Vec3, 4> Corners(Rect gui) const;

  World& world_;
  UiDrawList list_;
  Vec2 pointer_;
  bool pressed_ = false, held_ = false;
  float screen_height_ = 0.0f;
  // The window being drawn (for window coordinates and DragWindow).
  bool in_window_ = false;
  int window_id_ = 0;
  Rect window_;
  // The drag in progress.
  bool dragging_ = false;
  int drag_id_ = 0;
  Vec2 grab_offset_;
};

}  // namespace gz
