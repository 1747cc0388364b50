#include "engine/ui/immediate_gui.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// A frame-rate window like the game's: a label filling a draggable window.
class FpsWindow : public Component {
  GZ_COMPONENT(FpsWindow)
  Rect rect{10, 10, 75, 50};
  void Update() override {
    ImmediateGui& gui = ImmediateGui::Of(world());
    const GuiStyle style{.fontSize = 25, .alignment = TextAnchor::MiddleCenter};
    rect = gui.Window(0, rect, [&](int) {
      gui.Label({0, 0, rect.width, rect.height}, "60.0 FPS", style);
      gui.DragWindow({0, 0, 720, 1280});
    });
  }
};

TEST(ImmediateGui, AWindowIsDraggedByAnyPointInsideIt) {
  test::Harness h(1.0f / 60.0f, 720, 1280);
  FpsWindow* window = nullptr;
  h.Build([&](Scene& s) { window = &s.CreateObject("Fps").AddComponent<FpsWindow>(); });
  h.Step();
  // GUI points count from the top-left; the pointer from the bottom-left.
  auto screen = [](Vec2 gui) { return Vec2{gui.x, 1280 - gui.y}; };

  // A press outside the window moves nothing.
  h.Drag(0, screen({200, 200}), screen({300, 300}), 3);
  EXPECT_EQ(window->rect, (Rect{10, 10, 75, 50}));

  // Grabbed near its bottom-right corner and moved by (40, 25): it follows while held.
  h.TouchBegin(0, screen({80, 55}));
  h.Step();
  EXPECT_EQ(window->rect, (Rect{10, 10, 75, 50}));
  h.TouchMove(0, screen({120, 80}));
  h.Step();
  EXPECT_EQ(window->rect, (Rect{50, 35, 75, 50}));
  h.TouchEnd(0, screen({120, 80}));
  h.Step();
  h.Step();
  EXPECT_EQ(window->rect, (Rect{50, 35, 75, 50}));

  // Drawn where it is: the background quad in pixels, then the label filling it.
  const UiDrawList& list = ImmediateGui::Of(h.world()).drawList();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.vertices[0].position, (Vec3{50, 1280 - 85, 0}));
  EXPECT_EQ(list.vertices[2].position, (Vec3{125, 1280 - 35, 0}));
  ASSERT_EQ(list.textRuns.size(), 1u);
  EXPECT_EQ(list.textRuns[0].text, "60.0 FPS");
  EXPECT_EQ(list.textRuns[0].toList.MultiplyPoint3x4({0, 0, 0}), (Vec3{50, 1280 - 85, 0}));
  EXPECT_EQ(list.textRuns[0].alignment, TextAnchor::MiddleCenter);
}

}  // namespace
}  // namespace gz
