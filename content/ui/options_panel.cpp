/*
 * Builds the settings card as a tree of UI objects and hands its controls and labels to an
 * OptionPanelManager. The small helpers make one element each, and BuildOptionsPanel places them
 * by their offset from the card's centre. Clicks on the switches and arrows are forwarded to the
 * manager, while the close button's listener here only hides the panel. Apart from the button
 * glyphs, the labels are left without text at this stage.
 */
#include "content/ui/options_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/app/option_panel_manager.h"

namespace grimzel {

namespace {

// Soft, friendly colours: a cream card on a dimmed screen, candy-coloured controls.
const gz::Color kDim(0.10f, 0.08f, 0.20f, 0.55f);
const gz::Color kCard(1.00f, 0.96f, 0.88f, 1.0f);
const gz::Color kInk(0.30f, 0.20f, 0.45f, 1.0f);
const gz::Color kBox(1.00f, 1.00f, 1.00f, 1.0f);
const gz::Color kCheck(0.35f, 0.78f, 0.45f, 1.0f);
const gz::Color kArrow(0.98f, 0.62f, 0.35f, 1.0f);
const gz::Color kClose(0.95f, 0.45f, 0.55f, 1.0f);

// A child element centred in its parent, at `at` from the centre (canvas units, y up).
gz::GameObject& Element(gz::GameObject& parent, const char* name, gz::Vec2 at, gz::Vec2 size) {
  gz::GameObject& object = parent.world().CreateObject(name, &parent);
  // Taken from the parent, so the whole tree ends up on the layer of the object the panel was
  // built under.
  object.SetLayer(parent.layer());
  auto& rt = object.AddComponent<gz::RectTransform>();
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  return object;
}

gz::Text& Label(gz::GameObject& parent, const char* name, gz::Vec2 at, gz::Vec2 size, int font_size,
                gz::TextAnchor alignment, gz::FontStyle style = gz::FontStyle::Regular) {
  auto& text = Element(parent, name, at, size).AddComponent<gz::Text>();
  text.fontSize = font_size;
  text.alignment = alignment;
  text.fontStyle = style;
  text.color = kInk;
  // Labels let touches through, so a glyph lying over its button doesn't take the press away from
  // it.
  text.raycastTarget = false;
  return text;
}

gz::Button& RoundButton(gz::GameObject& parent, const char* name, gz::Vec2 at, float size,
                        gz::Color color, const char* glyph) {
  gz::GameObject& object = Element(parent, name, at, {size, size});
  object.AddComponent<gz::UiImage>().color = color;
  auto& button = object.AddComponent<gz::Button>();
  // The glyph is 60% of the button's size: 72 for a button of 120, 78 for one of 130.
  gz::Text& text = Label(object, "Glyph", {0, 0}, {size, size}, static_cast<int>(size * 0.6f),
                         gz::TextAnchor::MiddleCenter, gz::FontStyle::Bold);
  text.text = glyph;
  text.color = gz::Color::White();
  return button;
}

gz::Toggle& CheckBox(gz::GameObject& parent, const char* name, gz::Vec2 at) {
  gz::GameObject& object = Element(parent, name, at, {120, 120});
  object.AddComponent<gz::UiImage>().color = kBox;
  auto& toggle = object.AddComponent<gz::Toggle>();
  gz::GameObject& mark = Element(object, "Checkmark", {0, 0}, {84, 84});
  auto& check = mark.AddComponent<gz::UiImage>();
  check.color = kCheck;
  check.raycastTarget = false;
  // The toggle shows and hides only this mark; the white box stays visible and receives the
  // touches.
  toggle.graphic = &check;
  return toggle;
}

}  // namespace

gz::GameObject& BuildOptionsPanel(gz::GameObject& parent, const OptionsPanelDef& def) {
  gz::GameObject& panel = parent.world().CreateObject("OptionsPanel", &parent);
  panel.SetLayer(parent.layer());
  // Built asleep, so nothing wakes (or plays the panel's sound) before it is wired.
  panel.SetActive(false);
  auto& rt = panel.AddComponent<gz::RectTransform>();
  // Anchored to all four corners with no extra size, the panel matches its parent's rectangle at
  // any resolution.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  // The dimmed screen around the card takes the touches meant for what lies behind it.
  panel.AddComponent<gz::UiImage>().color = kDim;
  OptionPanelManager& manager = panel.AddComponent<OptionPanelManager>();
  manager.CreditedNames = def.credited_names;

  gz::GameObject& card = Element(panel, "Card", {0, 0}, {920, 1240});
  card.AddComponent<gz::UiImage>().color = kCard;

  // The card reaches 460 to the right and 620 up from its centre. This button ends at 440 and 600,
  // which leaves a margin of 20 on both sides.
  manager.Close = &RoundButton(card, "CloseButton", {380, 540}, 120, kClose, "X");

  manager.FX = &CheckBox(card, "FxToggle", {-300, 330});
  // Centred at 90 and 600 wide, the text starts at x = -210, which is 30 past the check box's
  // right edge at -240. The music row repeats these columns.
  manager.FxText = &Label(card, "FxText", {90, 330}, {600, 120}, 64, gz::TextAnchor::MiddleLeft);
  manager.Music = &CheckBox(card, "MusicToggle", {-300, 160});
  manager.MusicText =
      &Label(card, "MusicText", {90, 160}, {600, 120}, 64, gz::TextAnchor::MiddleLeft);

  gz::Button& previous = RoundButton(card, "LanguageLeft", {-330, -30}, 130, kArrow, "<");
  manager.LanguageText = &Label(card, "LanguageText", {0, -30}, {500, 130}, 68,
                                gz::TextAnchor::MiddleCenter, gz::FontStyle::Bold);
  gz::Button& next = RoundButton(card, "LanguageRight", {330, -30}, 130, kArrow, ">");

  manager.CreditTitleText = &Label(card, "CreditTitleText", {0, -250}, {800, 100}, 60,
                                   gz::TextAnchor::MiddleCenter, gz::FontStyle::Bold);
  manager.CreditText =
      &Label(card, "CreditText", {0, -400}, {800, 180}, 52, gz::TextAnchor::UpperCenter);

  // The bindings a scene editor would hold.
  const gz::Ref<OptionPanelManager> m(&manager);
  // The switch's new value is ignored, so TogleFx has to work without being told which way it
  // went.
  manager.FX->onValueChanged.AddListener([m](bool) { m->TogleFx(); });
  manager.Music->onValueChanged.AddListener([m](bool) { m->TogleMusic(); });
  // The argument is the direction of the step: -1 for the left arrow, +1 for the right.
  previous.onClick.AddListener([m] { m->LanguageArrow(-1); });
  next.onClick.AddListener([m] { m->LanguageArrow(+1); });
  // Hiding is the scene's part of closing; the manager adds the save when it starts.
  const gz::Ref<gz::GameObject> p(&panel);
  manager.Close->onClick.AddListener([p] { p->SetActive(false); });

  // By default this is skipped and the caller wakes the panel later. It must stay after the
  // wiring, so that waking finds every field and listener in place.
  if (!def.start_hidden) panel.SetActive(true);
  return panel;
}

}  // namespace grimzel
