/*
 * Sends touches through the scene's harness and checks which object receives them and how buttons,
 * toggles and sliders respond. The tests build canvases and rects, attach listeners that count or
 * record into locals, advance frames, and then compare what was recorded. Those locals are
 * captured by reference, so they have to stay in place while input is still being delivered. Touch
 * points are screen pixels, usually written as an offset from the centre.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::RectDef;
using test::UiScene;

// A rect added to a plain canvas without a position is centred here, so this point plus a rect's
// position gives the place to touch it.
constexpr Vec2 kCentre{540, 960};

// A button with an image, counting its clicks.
struct CountingButton {
  // Points at a component held by the scene's object, and is null until AddButton has filled it
  // in.
  Button* button = nullptr;
  UiImage* image = nullptr;
  int clicks = 0;
};

// Leaves the clicks uncounted: the result is returned by value, so a listener bound to it here
// would refer to the wrong object. Call CountClicks once the result is in its final variable.
CountingButton AddButton(UiScene& ui, GameObject& parent, std::string name,
                         const RectDef& def = {}) {
  CountingButton b;
  RectTransform& rt = ui.AddRect(parent, std::move(name), def);
  b.image = &rt.gameObject().AddComponent<UiImage>();
  b.button = &rt.gameObject().AddComponent<Button>();
  return b;
}

// The listener keeps a reference to b itself. A copy of b would not see the clicks, and b must
// outlive the last click sent to the button.
void CountClicks(CountingButton& b) {
  b.button->onClick.AddListener([&b] { ++b.clicks; });
}

// ---- The topmost target ---------------------------------------------------------------------

struct TopmostCase {
  const char* name;
  // Makes buttons a and b, both covering the centre.
  std::function<void(UiScene&, CountingButton& a, CountingButton& b)> setup;
  // 'A' or 'B'. The other button is expected to get no click at all.
  char winner;
};

// Centred on the tap point, it reaches 200 pixels to either side, so two of these overlap there.
const RectDef kBig{.size = {400, 400}};

const TopmostCase kTopmost[] = {
    {"later sibling on top",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       Canvas& c = ui.AddCanvas();
       a = AddButton(ui, c.gameObject(), "A", kBig);
       b = AddButton(ui, c.gameObject(), "B", kBig);
     },
     'B'},
    {"higher sorting order on top, whatever the creation order",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       // The winning canvas is created first, so a rule that put the newest canvas on top would
       // fail this case.
       Canvas& high = ui.AddCanvas(nullptr, 5, "High");
       Canvas& low = ui.AddCanvas(nullptr, 0, "Low");
       a = AddButton(ui, high.gameObject(), "A", kBig);
       b = AddButton(ui, low.gameObject(), "B", kBig);
     },
     'A'},
    {"child drawn over its parent",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       Canvas& c = ui.AddCanvas();
       a = AddButton(ui, c.gameObject(), "A", kBig);
       // The child lies wholly inside its parent, so the tap at the centre falls within both.
       b = AddButton(ui, a.button->gameObject(), "B", {.size = {100, 100}});
     },
     'B'},
    {"top graphic not a raycast target",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       Canvas& c = ui.AddCanvas();
       a = AddButton(ui, c.gameObject(), "A", kBig);
       b = AddButton(ui, c.gameObject(), "B", kBig);
       // B stays active and in front; its image just stops catching the touch, which goes on to A.
       b.image->raycastTarget = false;
     },
     'A'},
    {"top under a group that lets touches through",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       Canvas& c = ui.AddCanvas();
       a = AddButton(ui, c.gameObject(), "A", kBig);
       RectTransform& glass = ui.AddRect(c.gameObject(), "Glass", kBig);
       // The group sits on B's parent, so the setting has to reach B through the hierarchy.
       glass.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
       b = AddButton(ui, glass.gameObject(), "B", kBig);
     },
     'A'},
    {"top spilling out of its camera's viewport is not hit where it is not drawn",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       a = AddButton(ui, ui.AddCanvas().gameObject(), "A", kBig);
       Camera* left = ui.AddUiCamera(test::UiCameraKind::Orthographic);
       // The tap at x = 540 is therefore outside this viewport.
       left->rect = {0, 0, 0.4f, 1};  // up to x = 432
       Canvas& c = ui.AddCanvas(left, 5, "Left");
       // The canvas is scaled to the narrow viewport, 3000 x 0.4 = 1200 px, centred at x = 216.
       // B's rect thus runs from -384 to 816 and does contain the tap; the viewport edge alone
       // rules it out.
       b = AddButton(ui, c.gameObject(), "B", {.size = {3000, 400}});  // 1200 px wide
     },
     'A'},
    {"top canvas on a layer its camera does not draw",
     [](UiScene& ui, CountingButton& a, CountingButton& b) {
       a = AddButton(ui, ui.AddCanvas().gameObject(), "A", kBig);
       Camera* cam = ui.AddUiCamera(test::UiCameraKind::Orthographic);
       // Draws layer 5 alone, so a canvas on layer 0 is invisible to this camera and must not be
       // hit through it.
       cam->cullingMask = LayerBit(5);
       Canvas& c = ui.AddCanvas(cam, 5, "Hidden");  // left on layer 0
       b = AddButton(ui, c.gameObject(), "B", kBig);
     },
     'A'},
};

TEST(EventSystem, TheTopmostTargetGetsTheClickAndTheOneBelowDoesNot) {
  for (const TopmostCase& c : kTopmost) {
    // A fresh scene for each case keeps buttons and canvases of one from covering those of the
    // next.
    UiScene ui;
    CountingButton a, b;
    c.setup(ui, a, b);
    // Has to follow setup, since the button pointers are null before it and setup assigns the
    // whole struct.
    CountClicks(a);
    CountClicks(b);
    ui.h.Tap(kCentre);
    // Both counts are compared, so a click that reaches both buttons fails just like one that
    // reaches neither.
    EXPECT_EQ(a.clicks, c.winner == 'A' ? 1 : 0) << c.name;
    EXPECT_EQ(b.clicks, c.winner == 'B' ? 1 : 0) << c.name;
  }
}

// ---- A blocking cover -----------------------------------------------------------------------

TEST(EventSystem, ABlockingCanvasGroupSwallowsEveryTouch) {
  UiScene ui;
  // A 3D object on the right half, seen by the main camera.
  GameObject& cam_object = ui.world().CreateObject("Main Camera");
  cam_object.tag = Camera::kMainCameraTag;
  cam_object.transform().SetPosition({0, 0, -10});
  Camera& main = cam_object.AddComponent<Camera>();
  GameObject& box = ui.world().CreateObject("Box");
  box.transform().SetPosition({2, 0, 0});
  box.AddComponent<BoxCollider>(Vec3{1, 1, 1});
  int box_clicks = 0;
  box.AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerClick,
                                               [&] { ++box_clicks; });
  // Projecting the box's centre through the camera keeps the touch on the box if the camera or the
  // box is moved.
  const Vec2 on_box = main.WorldToScreenPoint(box.transform().position()).xy();

  Canvas& game = ui.AddCanvas();
  CountingButton button =
      AddButton(ui, game.gameObject(), "Button", {.size = {200, 200}, .position = {-300, 0}});
  CountClicks(button);
  const Vec2 on_button = kCentre + Vec2{-300, 0};

  // The loading cover: a canvas on top with a full-screen, fully faded image under a group.
  Canvas& cover_canvas = ui.AddCanvas(nullptr, 10, "Cover");
  // Anchors at opposite corners with zero extra size stretch the cover over its whole canvas.
  RectTransform& cover = ui.AddRect(cover_canvas.gameObject(), "Cover",
                                    {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  CanvasGroup& group = cover.gameObject().AddComponent<CanvasGroup>();
  // Alpha affects drawing alone here: the invisible cover must still stop touches until
  // blocksRaycasts is cleared.
  group.alpha = 0.0f;
  cover.gameObject().AddComponent<UiImage>();

  auto& events = EventSystem::Of(ui.world());
  for (Vec2 p : {on_button, on_box}) {
    ui.h.TouchBegin(0, p);
    // A frame between press and release lets the event system take in the press, so the pointer
    // can be inspected while it is down.
    ui.h.Step();
    EXPECT_TRUE(events.IsPointerOverUI(0));
    // The hit must be the cover itself, which shows the touch was caught rather than merely lost.
    EXPECT_EQ(events.pointer(0)->pointerCurrentRaycast.gameObject.Get(), &cover.gameObject());
    ui.h.TouchEnd(0, p);
    ui.h.Step();
  }
  EXPECT_EQ(button.clicks, 0);
  EXPECT_EQ(box_clicks, 0);

  // Faded out and no longer blocking: both targets take their taps again.
  group.blocksRaycasts = false;
  ui.h.Tap(on_button);
  ui.h.TouchBegin(0, on_box);
  ui.h.Step();
  // The box is a game object but not UI, so the two queries give different answers for the same
  // touch.
  EXPECT_FALSE(events.IsPointerOverUI(0));
  EXPECT_TRUE(events.IsPointerOverGameObject(0));
  ui.h.TouchEnd(0, on_box);
  ui.h.Step();
  EXPECT_EQ(button.clicks, 1);
  EXPECT_EQ(box_clicks, 1);
}

// ---- Enter and exit -------------------------------------------------------------------------

TEST(EventSystem, AFingerCrossingAnImageEntersAndExitsOnceEach) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& panel = ui.AddRect(canvas.gameObject(), "Panel", {.size = {600, 600}});
  RectTransform& sticker = ui.AddRect(panel.gameObject(), "Sticker", {.size = {200, 200}});
  sticker.gameObject().AddComponent<UiImage>();
  std::vector<std::string> events;
  // Listeners hold this by reference and read it when they fire, so each entry carries the frame
  // it happened in.
  int step = 0;  // 0: the press, 1..12: the moves, 13: the release
  auto record = [&](GameObject& g, EventTriggerType type, std::string what) {
    // Reuses the trigger already on the object, so its listeners share one component.
    auto* trigger = g.GetComponent<EventTrigger>();
    if (!trigger) trigger = &g.AddComponent<EventTrigger>();
    // The text is captured by value because it is a parameter that ends with this call, while the
    // list and the step outlive it.
    trigger->AddListener(
        type, [&events, &step, what] { events.push_back(what + "@" + std::to_string(step)); });
  };
  record(sticker.gameObject(), EventTriggerType::PointerEnter, "enter");
  record(sticker.gameObject(), EventTriggerType::PointerExit, "exit");
  record(sticker.gameObject(), EventTriggerType::PointerDown, "down");
  // The parent has no graphic of its own: it is entered through its child and left with it.
  record(panel.gameObject(), EventTriggerType::PointerEnter, "panel enter");
  record(panel.gameObject(), EventTriggerType::PointerExit, "panel exit");

  // From 300 px left of the sticker's centre to 300 px right of it, 50 px a frame.
  const Vec2 from = kCentre + Vec2{-300, 0};
  ui.h.TouchBegin(0, from);
  ui.h.Step();
  // Uses the outer variable rather than a new one so the listeners see it change; it ends at 13,
  // the number for the release.
  for (step = 1; step <= 12; ++step) {
    ui.h.TouchMove(0, from + Vec2{50.0f * static_cast<float>(step), 0});
    ui.h.Step();
  }
  ui.h.TouchEnd(0, kCentre + Vec2{300, 0});
  ui.h.Step();
  // The finger reaches the sticker's left edge (-100) at move 4 and its right edge
  // (+100, still on it) at move 8, so it leaves at move 9; it never pressed on it.
  const std::vector<std::string> expected = {"enter@4", "panel enter@4", "exit@9", "panel exit@9"};
  // Comparing the whole list also fixes the order, child before parent, and rejects a repeated
  // enter or a stray "down".
  EXPECT_EQ(events, expected);
}

// ---- Copies of a template -------------------------------------------------------------------

// Sticker buttons are copies of one template laid out by a grid: each copy is drawn and hit on its
// own, and its bindings call back with the copy, not the template.
TEST(EventSystem, CopiesOfATemplateAreHitAndCallBackWithThemselves) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& grid_rt = ui.AddRect(canvas.gameObject(), "Grid", {.size = {600, 200}});
  auto& grid = grid_rt.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {200, 200};
  RectTransform& tmpl = ui.AddRect(canvas.gameObject(), "StickerButton");
  tmpl.gameObject().AddComponent<UiImage>();
  std::vector<std::string> pressed;
  // The listener is handed the trigger it runs on. Capturing the template instead would make every
  // copy report the template's name.
  tmpl.gameObject().AddComponent<EventTrigger>().AddListener(
      EventTriggerType::PointerDown, [&pressed](EventTrigger& self, BaseEventData&) {
        pressed.push_back(self.gameObject().name);
      });
  // Off, so that the template itself, which sits at the centre, takes no touches. The copies are
  // switched on one by one below.
  tmpl.gameObject().SetActive(false);
  for (const char* name : {"Star", "Heart", "Moon"}) {
    GameObject& copy = ui.world().Instantiate(tmpl.gameObject(), &grid_rt.gameObject());
    copy.name = name;
    copy.SetActive(true);
  }
  // Gives the grid a frame to place the copies before they are tapped.
  ui.h.Step();
  // Three cells of 200 across the 600-wide grid: centres at -200, 0 and +200 from its centre.
  ui.h.Tap(kCentre + Vec2{200, 0});
  ui.h.Tap(kCentre + Vec2{-200, 0});
  // The right-hand cell is tapped first, so the third copy, Moon, comes before the first, Star.
  EXPECT_EQ(pressed, (std::vector<std::string>{"Moon", "Star"}));
}

// ---- Buttons --------------------------------------------------------------------------------

enum class Fire { Tap, Press, PressEvenIfNotInteractable, Invoke, PressOnReleaseOff };

struct ButtonCase {
  const char* name;
  // The button's own flag. Taps and a plain Press need this and the group's flag to be true.
  bool interactable;
  bool group_interactable;
  Fire how;
  int runs;
};

// Press(true) and invoking onClick directly run the listeners even though the button is not
// interactable; a tap or a plain Press does not.
const ButtonCase kButtonCases[] = {
    {"tap", true, true, Fire::Tap, 1},
    {"press from code", true, true, Fire::Press, 1},
    {"release off the button", true, true, Fire::PressOnReleaseOff, 0},
    {"tap, not interactable", false, true, Fire::Tap, 0},
    {"press, not interactable", false, true, Fire::Press, 0},
    {"press asked to bypass", false, true, Fire::PressEvenIfNotInteractable, 1},
    {"listeners invoked directly", false, true, Fire::Invoke, 1},
    {"tap under a locked group", true, false, Fire::Tap, 0},
    {"press under a locked group", true, false, Fire::Press, 0},
};

TEST(Button, ListenersRunOnClickAndFromCodeOnlyWhenInteractableUnlessAsked) {
  for (const ButtonCase& c : kButtonCases) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    RectTransform& group_rect = ui.AddRect(canvas.gameObject(), "Group", {.size = {500, 500}});
    group_rect.gameObject().AddComponent<CanvasGroup>().interactable = c.group_interactable;
    CountingButton b = AddButton(ui, group_rect.gameObject(), "Button", {.size = {200, 200}});
    CountClicks(b);
    b.button->SetInteractable(c.interactable);
    ui.h.Step();
    switch (c.how) {
      case Fire::Tap:
        ui.h.Tap(kCentre);
        break;
      case Fire::Press:
        b.button->Press();
        break;
      case Fire::PressEvenIfNotInteractable:
        b.button->Press(true);
        break;
      case Fire::Invoke:
        b.button->onClick.Invoke();
        break;
      case Fire::PressOnReleaseOff:
        // The button reaches 100 px from the centre, so a release at 300 px is well off it and the
        // press must not become a click.
        ui.h.Drag(0, kCentre, kCentre + Vec2{300, 0}, 3);
        break;
    }
    EXPECT_EQ(b.clicks, c.runs) << c.name;
  }
}

TEST(Button, AThrowingListenerIsLoggedAndTheNextOneStillRuns) {
  UiScene ui;
  CountingButton b = AddButton(ui, ui.AddCanvas().gameObject(), "Button");
  // Added before the counting listener, so the count shows that the ones after a throw are still
  // called.
  b.button->onClick.AddListener(
      [] { throw MissingReferenceError("The Image has been destroyed"); });
  CountClicks(b);
  ui.h.Tap(kCentre);
  EXPECT_EQ(b.clicks, 1);
  // The log entry joins the event's name with the exception's message.
  EXPECT_TRUE(ui.h.log().Contains("Button.onClick: The Image has been destroyed"));
}

// ---- Toggle and slider ----------------------------------------------------------------------

TEST(Toggle, ATapFlipsItAndReportsTheNewState) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& rt = ui.AddRect(canvas.gameObject(), "Music");
  rt.gameObject().AddComponent<UiImage>();
  RectTransform& check = ui.AddRect(rt.gameObject(), "Check", {.size = {50, 50}});
  auto& checkmark = check.gameObject().AddComponent<UiImage>();
  // Lets the tap pass through the checkmark to the toggle's own image beneath it.
  checkmark.raycastTarget = false;
  auto& toggle = rt.gameObject().AddComponent<Toggle>();
  toggle.graphic = &checkmark;
  std::vector<bool> reported;
  toggle.onValueChanged.AddListener([&](bool on) { reported.push_back(on); });
  toggle.SetIsOn(true);  // already on: no report
  ui.h.Tap(kCentre);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(checkmark.enabled());
  toggle.SetIsOn(true);
  EXPECT_TRUE(checkmark.enabled());
  // The tap reports false and the later SetIsOn reports true, so a change made from code is
  // reported as well.
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST(Slider, AFingerSetsTheValueAndTheFillFollowsIt) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& track = ui.AddRect(canvas.gameObject(), "Bar", {.size = {800, 60}});
  track.gameObject().AddComponent<UiImage>();
  // With no size of its own, the fill gets its width from its anchors alone: at 0.75 of an
  // 800-wide track it is 600.
  RectTransform& fill = ui.AddRect(track.gameObject(), "Fill", {.size = {0, 0}});
  auto& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  // Outside the values the slider is given, so a listener that was not called shows up.
  float last = -1;
  slider.onValueChanged.AddListener([&](float v) { last = v; });
  slider.SetValue(0.9f);
  EXPECT_EQ(fill.anchorMax(), (Vec2{0.9f, 1}));
  EXPECT_FLOAT_EQ(last, 0.9f);
  // Press a quarter of the way along, drag to three quarters.
  ui.h.Drag(0, kCentre + Vec2{-200, 0}, kCentre + Vec2{200, 0}, 4);
  // The track runs from -400 to +400 around the centre, so releasing at +200 gives (200 + 400) /
  // 800 = 0.75.
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  EXPECT_NEAR(fill.rect().width, 600.0f, 0.01f);
  // Beyond the upper end, so the value is held at 1 rather than stored as given.
  slider.SetValue(7.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

}  // namespace
}  // namespace gz
