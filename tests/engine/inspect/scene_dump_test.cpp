/*
 * Builds small UI scenes, steps them once and checks what the inspector reports about them. The
 * first test follows one button from its path to a screen point, from that point through a raycast
 * back to the button, and then finds the same point in the JSON dump. The second reads a label's
 * properties straight from the dump text, so it depends on the order in which the keys are
 * written.
 */
#include "engine/inspect/scene_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/inspect/json_writer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::UiCameraKind;
using test::UiScene;

// A button whose pivot sits on its bottom-left corner, 200 x 100, at the canvas centre.
GameObject& AddCornerButton(UiScene& ui, Canvas& canvas, const std::string& name) {
  // With the pivot in the corner, the pivot's position and the rectangle's centre are 100 and 50
  // units apart, so a screen point taken from the pivot would miss the expected one.
  RectTransform& rt = ui.AddRect(canvas.gameObject(), name, {.pivot = {0, 0}, .size = {200, 100}});
  rt.gameObject().AddComponent<UiImage>();
  rt.gameObject().AddComponent<Button>();
  return rt.gameObject();
}

// Taps by path go through ScreenPointOf: for a UI element it must be where the element is drawn,
// whatever the main camera looks at, and land on the element.
TEST(SceneDump, AUiElementsScreenPointIsTheCentreOfItsRectangleWhereItsCanvasDrawsIt) {
  // The main camera is there in both rounds, but the canvas is drawn either without a camera or by
  // its own perspective one; using the main camera's projection for the button would be wrong in
  // both.
  for (UiCameraKind kind : {UiCameraKind::None, UiCameraKind::Perspective}) {
    UiScene ui;
    GameObject& main = ui.world().CreateObject("Main Camera");
    main.tag = "MainCamera";
    main.transform().SetPosition({0, 0, -10});
    main.AddComponent<Camera>();
    Canvas& canvas = ui.AddCanvas(ui.AddUiCamera(kind));
    AddCornerButton(ui, canvas, "Button");
    ui.h.Step();

    const std::optional<Vec2> p = ScreenPointOf(ui.world(), "Canvas/Button");
    ASSERT_TRUE(p.has_value()) << test::UiCameraName(kind);
    if (kind == UiCameraKind::None) {
      // The pivot lies at the canvas centre, (540, 960); half of 200 x 100 is added to reach the
      // middle of the button, giving (640, 1010).
      EXPECT_NEAR(p->x, 540 + 100, 1e-3f);
      EXPECT_NEAR(p->y, 960 + 50, 1e-3f);
    }
    const RaycastResult hit = EventSystem::Of(ui.world()).Raycast(*p);
    ASSERT_TRUE(hit.isValid()) << test::UiCameraName(kind);
    EXPECT_EQ(hit.gameObject.Get()->name, "Button") << test::UiCameraName(kind);
    // The same point in the dump.
    char expected[64];
    // Ends in a comma because a further value follows x and y in the dump's array.
    std::snprintf(expected, sizeof expected, "\"screenPoint\":[%.6g,%.6g,", p->x, p->y);
    const std::string dump = SceneDumpJson(ui.world());
    const size_t at = dump.find("\"path\":\"Canvas/Button\"");
    ASSERT_NE(at, std::string::npos);
    // Both searches start at the button's path, so equal positions mean that the first screen
    // point after it is the expected one, not that of a later object.
    EXPECT_EQ(dump.find(expected, at), dump.find("\"screenPoint\"", at))
        << test::UiCameraName(kind);
  }
}

TEST(SceneDump, ListsAnchoredPositionsTextsColoursAndEnabledFlags) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& label = ui.AddRect(canvas.gameObject(), "Label", {.position = {120, -40}});
  // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
  // of "ais" is one. The two bytes are a single UTF-8 letter and must reach the dump unescaped.
  Text& text = label.gameObject().AddComponent<Text>(
      "Fran\xC3\xA7"
      "ais");
  text.color = Color(1, 0, 0, 0.5f);
  text.SetEnabled(false);
  ui.h.Step();
  const std::string dump = SceneDumpJson(ui.world());
  EXPECT_NE(dump.find("\"anchoredPosition\":[120,-40]"), std::string::npos);
  EXPECT_NE(
      dump.find("\"type\":\"Text\",\"enabled\":false,\"color\":[1,0,0,0.5],\"raycastTarget\":true,"
                "\"text\":\"Fran\xC3\xA7"
                "ais\""),
      std::string::npos)
      << dump;
}

}  // namespace
}  // namespace gz
