/*
 * Builds a fresh draw list of windows and labels every frame. Run must come first, as it reads the
 * pointer and empties the list; Window then draws a background and title and calls the content,
 * whose Label and DragWindow calls work relative to the current window. Only the drag state
 * carries over between frames, so the caller has to keep the rectangle Window returns and pass it
 * in next time, or the window jumps back on release.
 */
#include "engine/ui/immediate_gui.h"

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace gz {

void ImmediateGui::Run(FramePhase, World& world) {
  const Input& in = world.input();
  screen_height_ = static_cast<float>(in.screenHeight());
  const Vec2 p = in.PointerPosition();
  // Flips y to run down from the top: on a 1080-pixel screen, 1000 becomes 80.
  pointer_ = {p.x, screen_height_ - p.y};
  pressed_ = in.PointerDown();
  held_ = in.PointerHeld();
  if (!held_) dragging_ = false;
  list_.Clear();
  list_.space = UiDrawList::Space::ScreenPixels;
  list_.camera = nullptr;
}

std::array<Vec3, 4> ImmediateGui::Corners(Rect g) const {
  const float bottom = screen_height_ - (g.y + g.height), top = screen_height_ - g.y;
  return {Vec3{g.x, bottom, 0}, Vec3{g.x, top, 0}, Vec3{g.x + g.width, top, 0},
          Vec3{g.x + g.width, bottom, 0}};
}

Rect ImmediateGui::Window(int id, Rect rect, const std::function<void(int id)>& content,
                          std::string_view title) {
  if (in_window_) {
    Log::Warning("ImmediateGui.Window: window " + std::to_string(id) +
                 " asked for inside another window's content; drawn on its own");
  }
  // Applies a drag begun by DragWindow in an earlier frame, before anything is drawn. A window at
  // x 200 grabbed at 230 has an offset of 30, so a pointer at 300 puts it at 270.
  if (dragging_ && drag_id_ == id && held_) {
    rect.x = pointer_.x - grab_offset_.x;
    rect.y = pointer_.y - grab_offset_.y;
  }
  const bool was_in_window = in_window_;
  const Rect outer = window_;
  const int outer_id = window_id_;
  in_window_ = true;
  window_id_ = id;
  window_ = rect;

  list_.AddQuad(Corners(rect), {0, 0, 1, 1}, windowColor * color, nullptr);
  if (!title.empty()) {
    Label({0, 0, rect.width, static_cast<float>(titleStyle.fontSize) * 1.4f}, title, titleStyle);
  }
  if (content) {
    try {
      content(id);
    } catch (const std::exception& e) {
      // The exception stops here so that the enclosing window's state is restored below.
      Log::Error(std::string("ImmediateGui.Window: ") + e.what());
    }
  }
  in_window_ = was_in_window;
  window_ = outer;
  window_id_ = outer_id;
  return rect;
}

void ImmediateGui::DragWindow(Rect area) {
  if (!in_window_) {
    Log::Warning("ImmediateGui.DragWindow: called outside a window's content; ignored");
    return;
  }
  if (!pressed_) return;
  const Rect screen_area{window_.x + area.x, window_.y + area.y, area.width, area.height};
  // The press must be inside both, so an area larger than the window is cut to it. Where windows
  // overlap, the last one to get here takes the drag.
  if (!window_.ContainsClosed(pointer_) || !screen_area.ContainsClosed(pointer_)) return;
  dragging_ = true;
  drag_id_ = window_id_;
  grab_offset_ = pointer_ - window_.Min();
}

void ImmediateGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
  if (text.empty()) return;
  const Rect g =
      in_window_ ? Rect{window_.x + rect.x, window_.y + rect.y, rect.width, rect.height} : rect;
  UiTextRun run;
  run.text = std::string(text);
  run.fontStyle = style.fontStyle;
  run.fontSize = static_cast<float>(style.fontSize);
  run.color = style.textColor * color;
  run.alignment = style.alignment;
  run.wrap = style.wordWrap;
  run.rect = {0, 0, g.width, g.height};
  // The run's own rectangle starts at zero; this moves it to the label's bottom-left corner, with
  // y up again.
  run.toList = Mat4::Translate({g.x, screen_height_ - (g.y + g.height), 0});
  run.pixelScale = 1.0f;
  list_.AddText(std::move(run));
}

}  // namespace gz
