#pragma once
// The workshop UI's building blocks, shared by the workshop canvas and the blocks of single
// workshops (content/ui/makeup_ui.cpp): the candy colours, the sizes a child's finger needs,
// the disc and emoji pictures, the tool and pull animators, and UiBuilder, which makes
// elements, pictures, round buttons, trays and pull handles on one canvas.

#include <memory>
#include <string>

#include "content/layers.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace grimzel::ui {

// Candy colours a small child tells apart at a glance; one per workshop.
inline const gz::Color kMakeup = gz::Color::Hex(0xFF8FB1);
inline const gz::Color kGrimace = gz::Color::Hex(0xFFC93C);
inline const gz::Color kHair = gz::Color::Hex(0x6FC3FF);
inline const gz::Color kPose = gz::Color::Hex(0x8BE07A);
inline const gz::Color kGlobal = gz::Color::Hex(0xB9A2FF);
inline const gz::Color kTray = gz::Color(1.0f, 0.97f, 0.90f, 0.92f);
inline const gz::Color kCord = gz::Color::Hex(0x7A5A3A);
inline const gz::Color kInk = gz::Color::Hex(0x5A3E2B);  // labels on the light cards

// Canvas units; the smallest screen (360 px wide) shows one unit as a third of a pixel, so every
// control is at least 144 units: 48 px there, 48 dp at the 160 dpi baseline.
inline constexpr float kButton = 170;
inline constexpr float kSmall = 150;
inline constexpr float kPot = 144;

// ---- Pictures -----------------------------------------------------------------------------------

// A white disc with a soft one-pixel rim, shared by every round element.
std::shared_ptr<gz::Sprite> Disc();
// An emoji as a sprite, made once per codepoint.
std::shared_ptr<gz::Sprite> Emoji(char32_t codepoint);

// ---- Animations ---------------------------------------------------------------------------------

// A tool's animator: "React" pops its icon; "Use" (the sponge) gives a longer squeeze.
std::shared_ptr<gz::AnimatorController> ToolController();
// A pull handle's animator: "Blend" swings the cord sideways, "React" makes it wobble.
std::shared_ptr<gz::AnimatorController> PullController();

// ---- Canvases -----------------------------------------------------------------------------------

// A canvas on the UI layer that keeps its whole reference area on any screen (CanvasExpand).
gz::GameObject& BuildCanvas(gz::Scene& scene, const std::string& name, const gz::CanvasDef& def);
// A scene that is only its canvas ("Canvas"): the main camera ("Main Camera"), orthographic,
// sees the UI layer over a flat colour.
struct ScreenCanvas {
  gz::GameObject& camera;
  gz::GameObject& canvas;
};
ScreenCanvas BuildScreenCanvas(gz::Scene& scene, gz::Color background);

// ---- Elements -----------------------------------------------------------------------------------

class UiBuilder {
 public:
  UiBuilder(gz::Scene& scene, gz::GameObject& canvas) : s_(scene), canvas_(canvas) {}

  gz::RectTransform& Element(gz::GameObject& parent, const std::string& name, gz::Vec2 anchor, gz::Vec2 at,
                             gz::Vec2 size) {
    gz::GameObject& g = s_.CreateObject(name, &parent);
    g.SetLayer(layers::kUI);
    auto& rt = g.AddComponent<gz::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
  }

  gz::UiImage& Picture(gz::RectTransform& rt, std::shared_ptr<gz::Sprite> sprite, gz::Color color,
                       bool touchable) {
    auto& img = rt.gameObject().AddComponent<gz::UiImage>(std::move(sprite));
    img.color = color;
    img.raycastTarget = touchable;
    return img;
  }

  // A big round button with a white rim and an emoji icon (child "Icon").
  gz::Button& RoundButton(gz::GameObject& parent, const std::string& name, gz::Vec2 anchor, gz::Vec2 at,
                          float size, gz::Color color, char32_t icon) {
    gz::RectTransform& rt = Element(parent, name, anchor, at, {size, size});
    Picture(rt, Disc(), gz::Color::White(), true);
    Picture(Element(rt.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.88f, size * 0.88f}),
            Disc(), color, false);
    auto& icon_rt = Element(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
    Picture(icon_rt, Emoji(icon), gz::Color::White(), false).preserveAspect = true;
    return rt.gameObject().AddComponent<gz::Button>();
  }

  // A bold label in ink, centred in its rectangle, that lets touches through.
  gz::Text& Label(gz::GameObject& parent, const std::string& name, gz::Vec2 at, gz::Vec2 size, int font_size) {
    auto& text = Element(parent, name, {0.5f, 0.5f}, at, size).gameObject().AddComponent<gz::Text>();
    text.fontSize = font_size;
    text.alignment = gz::TextAnchor::MiddleCenter;
    text.fontStyle = gz::FontStyle::Bold;
    text.color = kInk;
    text.raycastTarget = false;
    return text;
  }

  gz::Animator& Animate(gz::GameObject& g, std::shared_ptr<gz::AnimatorController> c) {
    return g.AddComponent<gz::Animator>(std::move(c));
  }

  // A tray: a rounded card along an edge holding a row of round buttons.
  gz::RectTransform& Tray(const std::string& name, gz::Vec2 anchor, gz::Vec2 at, gz::Vec2 size) {
    gz::RectTransform& rt = Element(canvas_, name, anchor, at, size);
    // A disc sliced through its middle is a rounded card of any size.
    auto& img = Picture(rt, Disc(), kTray, true);
    img.type = gz::ImageType::Sliced;
    img.sliceBorder = {63, 63, 63, 63};
    return rt;
  }

  // A tray of five colour dots along the bottom edge.
  gz::RectTransform& ColourTray(const std::string& name, const std::string& dot, const gz::Color (&colours)[5]) {
    gz::RectTransform& tray = Tray(name, {0.5f, 0}, {0, 170}, {820, 220});
    for (int i = 0; i < 5; ++i)
      Picture(Element(tray.gameObject(), dot + std::to_string(i), {0.5f, 0.5f}, {-300.0f + 150.0f * i, 0},
                      {kPot, kPot}),
              Disc(), colours[i], true);
    return tray;
  }

  // A pull handle hanging from the top edge: a cord, and a knob at its end to grab.
  struct Pull {
    gz::RectTransform* rect;
    gz::Transform* grab;
    gz::Animator* animator;
  };
  Pull PullHandle(const std::string& name, gz::Vec2 anchor, gz::Vec2 at, gz::Color color, char32_t icon) {
    constexpr float kCordLength = 1000;
    gz::RectTransform& rt = Element(canvas_, name, anchor, at, {kButton, kButton});
    // The cord pivots at its top so a swing turns it about where it hangs from.
    gz::RectTransform& cord = Element(rt.gameObject(), "Cord", {0.5f, 0.5f}, {0, kCordLength}, {kButton, 10});
    cord.SetPivot({0.5f, 1.0f});
    cord.SetSizeDelta({kButton, kCordLength + kButton * 0.5f});
    gz::RectTransform& line = Element(cord.gameObject(), "Line", {0.5f, 1.0f}, {0, -kCordLength * 0.5f},
                                      {14, kCordLength + 20});
    Picture(line, nullptr, kCord, false);
    gz::Button& knob = RoundButton(cord.gameObject(), "Knob", {0.5f, 0.0f}, {0, kButton * 0.5f}, kButton,
                                   color, icon);
    knob.gameObject().GetComponent<gz::UiImage>()->raycastTarget = false;  // the pull takes it
    // The grab point stays with the handle, not with the swinging cord: the swing shows the
    // finger's sideways offset from it, so it must not chase the finger.
    gz::RectTransform& grab = Element(rt.gameObject(), "Grab", {0.5f, 0.5f}, {0, 0}, {0, 0});
    return {&rt, &grab.gameObject().transform(), &Animate(rt.gameObject(), PullController())};
  }

  gz::Scene& s_;
  gz::GameObject& canvas_;
};

}  // namespace grimzel::ui
