/*
 * Builds the photo editor: the captured picture, a layer for stickers, a text label, the controls
 * around them and the bin. Two scripts do the work at run time, ScreenshotEditScript for stickers
 * and TextOnScreenshot for the label, and much of the code here gives them and the manager
 * references to the same objects. Build order matters twice: later siblings are drawn over earlier
 * ones, and the sticker script takes its text references from the finished label. The picture,
 * stickers and label sit outside the controls' parent, so hiding that parent leaves the decorated
 * photo on show. Once the rest of the canvas exists, a separate function lifts the editor above
 * it.
 */
#include "content/ui/screenshot_editor_ui.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/layers.h"
#include "content/stickers/sticker_folders.h"
#include "content/ui/ui_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/media/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/photo/sticker_resources.h"
#include "game/photo/text_on_screenshot.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;

const Color kEditor = Color::Hex(0xFF9F43);
const Color kBacking = Color::Hex(0xFFF6E0);
const Color kLabelColour = Color::Hex(0xFF3E8A);
// Bright on a photo and told apart by a small child.
const Color kTextColours[8] = {Color::White(),        Color::Hex(0x222222), Color::Hex(0xFF3B30),
                               Color::Hex(0xFF9500),  Color::Hex(0xFFD60A), Color::Hex(0x34C759),
                               Color::Hex(0x0A84FF),  Color::Hex(0xAF52DE)};
// The library button's size; a page's grid cell is 40 larger. Four such cells and three gaps of 20
// take 820 of the 880 wide frame, so this can grow to 165 before a row of four no longer fits.
constexpr float kStickerCell = 150;

gz::RectTransform& Stretch(ui::UiBuilder& b, GameObject& parent, const std::string& name) {
  gz::RectTransform& rt = b.Element(parent, name, {0, 0}, {0, 0}, {0, 0});
  // With the anchors on the parent's corners, the zero size and offset given above mean no margin,
  // so the element fills its parent and follows its size.
  rt.SetAnchors({0, 0}, {1, 1});
  return rt;
}

// Thin lines at the thirds, for lining stickers up; almost see-through.
std::shared_ptr<gz::Sprite> ThirdsGrid() {
  // Drawn once, on first use, and shared by later calls.
  static const std::shared_ptr<gz::Sprite> grid = [] {
    constexpr int kSize = 96;
    gz::Image img(kSize, kSize, gz::PixelFormat::RGBA8);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // With a side of 96 the lines fall on pixels 32 and 64, each one pixel wide. The image is
        // stretched over the whole controls area, so the lines mark thirds of that area, not of a
        // photo that leaves margins.
        const bool line = x == kSize / 3 || x == 2 * kSize / 3 || y == kSize / 3 || y == 2 * kSize / 3;
        // The clear pixels are white as well, so smoothing between pixels cannot put a dark rim on
        // the lines.
        img.SetPixel(x, y, Color(1, 1, 1, line ? 0.35f : 0.0f));
      }
    return gz::Sprite::Create(std::make_shared<gz::Texture2D>(std::move(img), "ThirdsGrid"));
  }();
  return grid;
}

// The pointer reports of a control: while a finger is on it no pinch starts.
void ReportHover(GameObject& control, const gz::Ref<ScreenshotEditScript>& editor,
                 const gz::Ref<TextOnScreenshot>& label) {
  // Stickers and label are handled by separate scripts, so both have to hear of the finger;
  // telling only one would leave the other free to react.
  auto& trigger = control.AddComponent<gz::EventTrigger>();
  trigger.AddListener(gz::EventTriggerType::PointerEnter, [editor, label] {
    editor->SetHoverUI(true);
    label->SetHoverUI(true);
  });
  trigger.AddListener(gz::EventTriggerType::PointerExit, [editor, label] {
    editor->SetHoverUI(false);
    label->SetHoverUI(false);
  });
}

// The templates a placed sticker, its ghost and a library button are copied from; kept in an
// inactive holder outside the sticker layer, so clearing the layer never takes them.
void BuildTemplates(gz::Scene& scene, ui::UiBuilder& b, GameObject& panel, ScreenshotEditScript& editor) {
  GameObject& holder = b.Element(panel, "StickerTemplates", {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
  // Only the holder is off. The templates themselves stay switched on, so a copy placed under an
  // active parent shows without further steps.
  holder.SetActive(false);
  const gz::Ref<ScreenshotEditScript> e(&editor);

  gz::RectTransform& sticker = b.Element(holder, "StickerTemplate", {0.5f, 0.5f}, {0, 0}, {kStickerSize, kStickerSize});
  sticker.gameObject().tag = tags::kSticker;
  b.Picture(sticker, nullptr, Color::White(), true).preserveAspect = true;
  auto& trigger = sticker.gameObject().AddComponent<gz::EventTrigger>();
  trigger.AddListener(gz::EventTriggerType::PointerEnter, [e] { e->SetStickerHover(true); });
  trigger.AddListener(gz::EventTriggerType::PointerExit, [e] { e->SetStickerHover(false); });
  // The picture comes from the trigger that fired, not from a captured reference. A copied sticker
  // carrying this listener thus reports itself, where a captured image would name the template
  // each time.
  trigger.AddListener(gz::EventTriggerType::PointerDown, [e](gz::EventTrigger& self, gz::BaseEventData&) {
    e->SetStickerHover(true);
    e->SetCurrentSticker(self.GetComponent<gz::UiImage>());
  });
  editor.StickerTemplate = &sticker.gameObject();

  // The ghost is half transparent and has no trigger, so it never reports a hover or becomes the
  // current sticker.
  gz::RectTransform& ghost = b.Element(holder, "GhostStickerTemplate", {0.5f, 0.5f}, {0, 0}, {kStickerSize, kStickerSize});
  b.Picture(ghost, nullptr, Color(1, 1, 1, 0.5f), false).preserveAspect = true;
  editor.GhostStickerTemplate = &ghost.gameObject();

  gz::RectTransform& button = b.Element(holder, "StickerButton", {0.5f, 0.5f}, {0, 0}, {kStickerCell, kStickerCell});
  b.Picture(button, ui::Disc(), Color::White(), true);
  // The sticker's picture is a child at 0.8 of the cell, 120 of 150, which leaves a rim of the
  // disc around it. It has no sprite yet; each copy needs its own.
  b.Picture(b.Element(button.gameObject(), "Sticker", {0.5f, 0.5f}, {0, 0}, {kStickerCell * 0.8f, kStickerCell * 0.8f}),
            nullptr, Color::White(), false)
      .preserveAspect = true;
  button.gameObject().AddComponent<gz::Button>();
  editor.ButtonTemplate = &button.gameObject();
  (void)scene;
}

// The sticker menu: the nine folder buttons, and a page per folder with its stickers' grid.
void BuildStickerMenu(ui::UiBuilder& b, GameObject& controls, ScreenshotEditScript& editor) {
  gz::RectTransform& menu = b.Element(controls, "StickersMenu", {0.5f, 0.5f}, {0, 60}, {960, 1240});
  auto& card = b.Picture(menu, ui::Disc(), ui::kTray, true);
  // Slicing keeps the disc's rounded corners at their size and stretches only the middle; a plain
  // stretch would turn the card into an ellipse.
  card.type = gz::ImageType::Sliced;
  card.sliceBorder = {63, 63, 63, 63};
  menu.gameObject().SetActive(false);
  editor.StickersMenu = &menu.gameObject();
  const gz::Ref<ScreenshotEditScript> e(&editor);
  const gz::Ref<GameObject> menu_ref(&menu.gameObject());
  gz::Button& close = b.RoundButton(menu.gameObject(), "CloseStickersMenu", {1, 1}, {-40, -40}, ui::kSmall, kEditor,
                                    U'\u2716');
  close.onClick.AddListener([e, menu_ref] {
    e->PlayBasicButton();
    e->CloseStickerFolder();
    menu_ref->SetActive(false);
  });

  GameObject& chooser = Stretch(b, menu.gameObject(), "FolderSelection").gameObject();
  editor.FolderSelection = &chooser;
  // Three cells of 220 and two gaps of 60 make exactly 780, so nine folders fill this square as
  // three rows of three. The buttons are created at zero because the layout places them.
  gz::RectTransform& folders = b.Element(chooser, "Folders", {0.5f, 0.5f}, {0, -40}, {780, 780});
  auto& layout = folders.gameObject().AddComponent<gz::GridLayoutGroup>();
  layout.cellSize = {220, 220};
  layout.spacing = {60, 60};
  layout.constraint = gz::GridConstraint::FixedColumnCount;
  layout.constraintCount = 3;
  layout.childAlignment = gz::TextAnchor::MiddleCenter;

  // The grids are matched to StickerFolders() by position alone, so the two orders must agree; a
  // folder moved in only one of them would get another folder's grid.
  gz::Ref<GameObject>* grids[9] = {&editor.StandardsGrid, &editor.CharactersGrid, &editor.EmojisGrid,
                                   &editor.DoodlesGrid,   &editor.WrittingsGrid,  &editor.PropsGrid,
                                   &editor.SignsGrid,     &editor.SocialGrid,     &editor.SplattersGrid};
  const std::vector<StickerFolder>& all = StickerFolders();
  // The loop stops at the shorter of the two lists: a tenth folder gets no button or page, and
  // with fewer than nine the remaining grid references stay unset.
  for (size_t i = 0; i < all.size() && i < 9; ++i) {
    const std::string name = all[i].name;
    gz::Button& open = b.RoundButton(folders.gameObject(), name + "Folder", {0.5f, 0.5f}, {0, 0}, 220, ui::kGlobal,
                                     all[i].button);
    // page -> frame -> grid -> sticker button: choosing a sticker closes its page through that chain.
    GameObject& page = Stretch(b, menu.gameObject(), name + "Page").gameObject();
    page.SetActive(false);
    // In the 1240 high menu this frame reaches from 600 below the centre to 360 above it. That
    // leaves 20 at the bottom and a band of 260 at the top for the back button.
    GameObject& frame = b.Element(page, "Frame", {0.5f, 0.5f}, {0, -120}, {880, 960}).gameObject();
    gz::RectTransform& grid = Stretch(b, frame, name + "Grid");
    auto& cells = grid.gameObject().AddComponent<gz::GridLayoutGroup>();
    cells.cellSize = {kStickerCell + 40, kStickerCell + 40};
    cells.spacing = {20, 20};
    cells.constraint = gz::GridConstraint::FixedColumnCount;
    cells.constraintCount = 4;
    cells.childAlignment = gz::TextAnchor::UpperCenter;
    *grids[i] = &grid.gameObject();
    gz::Button& back = b.RoundButton(page, "Back", {0, 1}, {120, -110}, ui::kSmall, kEditor, U'\u2B05');
    const gz::Ref<GameObject> p(&page);
    const std::string path = std::string(ScreenshotEditScript::kStickerPath) + name;
    // The pictures are drawn before the page is switched on, so they are ready when it shows. The
    // path is copied into the listener because the string ends with this turn of the loop.
    open.onClick.AddListener([e, p, path] {
      DrawStickerFolder(path);  // a folder's pictures are drawn when its page first opens
      e->PlayBasicButton();
      e->OpenStickerFolder();
      p->SetActive(true);
    });
    back.onClick.AddListener([e, p] {
      e->PlayBasicButton();
      p->SetActive(false);
      e->CloseStickerFolder();
    });
  }
}

// The label: an input field over the middle of the picture, its text big and round.
TextOnScreenshot& BuildTextLabel(gz::Scene& scene, ui::UiBuilder& b, GameObject& panel, GameManagerScript& m) {
  auto& label = scene.CreateObject("TextOnScreenshot").AddComponent<TextOnScreenshot>();
  // The script lives on an object of its own while the visible label is a child of the editor
  // panel, so the label can be switched off without stopping the script.
  label.Sc_GameManager = &m;
  label.StickerIndex = 0;
  gz::RectTransform& rect = b.Element(panel, "TextLabel", {0.5f, 0.5f}, {0, 0}, {1000, 260});
  // Fully transparent, but needed: the editor later fetches this image from the input field's
  // object as its TextParent.
  b.Picture(rect, nullptr, Color(1, 1, 1, 0), false);
  auto& field = rect.gameObject().AddComponent<gz::InputField>();
  field.characterLimit = 40;
  gz::RectTransform& shown = Stretch(b, rect.gameObject(), "BtnTxt");
  auto& text = shown.gameObject().AddComponent<gz::Text>();
  text.fontSize = 130;
  text.fontStyle = gz::FontStyle::Bold;
  text.alignment = gz::TextAnchor::MiddleCenter;
  text.color = kLabelColour;
  text.raycastTarget = false;
  field.textComponent = &text;
  label.CurrentSticker = &rect;
  label.inputField = &field;
  label.BtnTxt = &shown.gameObject();
  // Starts equal to the colour just given to the text, so the remembered colour and the visible
  // one agree before a swatch is tapped. Change the two together.
  label.ActualTextColor = kLabelColour;
  const gz::Ref<TextOnScreenshot> l(&label);
  auto& trigger = rect.gameObject().AddComponent<gz::EventTrigger>();
  trigger.AddListener(gz::EventTriggerType::PointerEnter, [l] { l->SetStickerHover(true); });
  // A press sets the hover too, so the label counts as touched even if no enter was reported
  // first.
  trigger.AddListener(gz::EventTriggerType::PointerDown, [l] { l->SetStickerHover(true); });
  trigger.AddListener(gz::EventTriggerType::PointerExit, [l] { l->SetStickerHover(false); });
  // The manager gets the visible label here, not the object that carries the script of the same
  // name.
  m.TextOnScreenshot = &rect.gameObject();
  return label;
}

}  // namespace

// The manager, canvas and navigator must all be set, as none is checked.
void BuildScreenshotEditorUi(gz::Scene& scene, ui::UiBuilder& b, const ScreenshotEditorUiDef& def) {
  GameManagerScript& m = *def.manager;
  RegisterStickers();

  GameObject& panel = Stretch(b, *def.canvas, "EditScreenshotPanel").gameObject();
  // This backing shows wherever the photo, which keeps its proportions, does not cover the panel.
  b.Picture(*gz::RectTransform::Of(panel), nullptr, kBacking, true);
  m.EditScreenshotPanel = &panel;
  auto& picture = b.Picture(Stretch(b, panel, "ScreenshotImg"), nullptr, Color::White(), false);
  picture.preserveAspect = true;
  m.ScreenshotImg = &picture;

  auto& editor = scene.CreateObject("ScreenshotEdit").AddComponent<ScreenshotEditScript>();
  editor.Sc_GameManager = &m;
  m.Sc_StickerScript = &editor;
  editor.MinScale = 1.5f;
  editor.MaxScale = 12.0f;
  editor.F_DeletingZone = 160.0f;
  // Created after the photo and before the label, so stickers lie over the picture and the text
  // lies over the stickers.
  GameObject& layer = Stretch(b, panel, "StickerLayer").gameObject();
  editor.CanvasParent = &layer;
  BuildTemplates(scene, b, panel, editor);
  TextOnScreenshot& label = BuildTextLabel(scene, b, panel, m);
  // BuildTextLabel must have run by now, since both references are read from the fields it fills.
  editor.TextImage = label.BtnTxt->GetComponent<gz::Text>();
  editor.TextParent = label.inputField->gameObject().GetComponent<gz::UiImage>();
  const gz::Ref<ScreenshotEditScript> e(&editor);
  const gz::Ref<TextOnScreenshot> l(&label);

  // ---- The controls, all under the parent the share hides.
  GameObject& controls = Stretch(b, panel, "ShareDisapearParent").gameObject();
  // The manager and the sticker script hold the same parent, so whatever is placed under it
  // disappears when either of them hides it, the sticker menu included.
  m.G_ShareDisapearParent = &controls;
  editor.NotStickersMenus = &controls;
  auto& grid = b.Picture(Stretch(b, controls, "GridUI"), ThirdsGrid(), Color::White(), false);
  editor.GridUI = &grid;

  gz::Button& cancel = b.RoundButton(controls, "CloseScreenshotButton", {0, 1}, {130, -130}, ui::kSmall, kEditor,
                                     U'\u2716');
  m.CancelBtn = &cancel.gameObject();
  {
    const gz::Ref<GameObject> p(&panel);
    const gz::Ref<MenusAnimationsManager> n(def.navigator);
    // The panel goes off first, then the navigator is told to leave the screenshot view.
    cancel.onClick.AddListener([p, n, e] {
      e->PlayBasicButton();
      p->SetActive(false);
      n->CloseScreenshot();
    });
  }
  gz::Button& share = b.RoundButton(controls, "ShareButton", {0.5f, 0}, {0, 200}, 200, kEditor, U'\U0001F4E4');
  m.ShareBtn = &share.gameObject();
  {
    const gz::Ref<GameManagerScript> mr(&m);
    share.onClick.AddListener([mr] { mr->Share(); });
  }

  GameObject& sticker_panel = Stretch(b, controls, "StickerPanel").gameObject();
  // The label's script is given the stickers' parent, and further down the sticker script is given
  // the text controls' parent. Each tool can thus reach the other's buttons as one group.
  label.StickerPanel = &sticker_panel;
  gz::Button& stickers = b.RoundButton(sticker_panel, "StickersButton", {0, 0}, {170, 200}, ui::kButton, ui::kMakeup,
                                       U'\U0001F43B');
  stickers.onClick.AddListener([e] { e->OpenStickersMenu(); });
  BuildStickerMenu(b, controls, editor);

  GameObject& text_controls = Stretch(b, controls, "TextControls").gameObject();
  editor.TextOnScreen = &text_controls;
  gz::Button& write = b.RoundButton(text_controls, "EditTextButton", {1, 0}, {-170, 200}, ui::kButton, ui::kHair,
                                    U'\u270F');
  m.EditTextBtn = &write.gameObject();
  write.onClick.AddListener([l, e] {
    e->PlayBasicButton();
    l->EditText();
  });
  gz::RectTransform& colours = b.Element(text_controls, "ColorPanel", {0.5f, 0}, {0, 430}, {1000, 150});
  auto& tray = b.Picture(colours, ui::Disc(), ui::kTray, true);
  tray.type = gz::ImageType::Sliced;
  tray.sliceBorder = {63, 63, 63, 63};
  label.ColorPanel = &colours.gameObject();
  // The swatch centres run from -437.5 to 437.5 in steps of 125. At 110 wide they leave gaps of
  // 15, and the outer ones end at 492.5, inside the tray's half width of 500. The count must match
  // kTextColours.
  for (int i = 0; i < 8; ++i) {
    gz::RectTransform& dot = b.Element(colours.gameObject(), "TextColor" + std::to_string(i), {0.5f, 0.5f},
                                       {-437.5f + 125.0f * i, 0}, {110, 110});
    b.Picture(dot, ui::Disc(), kTextColours[i], true);
    gz::Button& swatch = dot.gameObject().AddComponent<gz::Button>();
    const gz::Ref<gz::UiImage> colour(dot.gameObject().GetComponent<gz::UiImage>());
    // The swatch passes its own image, so the text takes the tint the child sees on the dot and no
    // second colour list is needed.
    swatch.onClick.AddListener([l, colour] { l->ChangeTextColor(colour.Get()); });
  }
  // The colour tray is reported as a whole, not dot by dot. A new control lying over the photo has
  // to join this list, or a finger on it could start a pinch.
  for (GameObject* control : {&cancel.gameObject(), &share.gameObject(), &stickers.gameObject(),
                              &write.gameObject(), &colours.gameObject()})
    ReportHover(*control, e, l);

  // ---- The bin, outside the hiding parent: it shows while the rest hides.
  gz::RectTransform& bin = b.Element(panel, "DeleteZone", {0.5f, 1}, {0, -150}, {220, 220});
  b.Picture(bin, ui::Disc(), Color::White(), false);
  b.Picture(b.Element(bin.gameObject(), "Bin", {0.5f, 0.5f}, {0, 0}, {150, 150}), ui::Emoji(U'\U0001F5D1'),
            Color::White(), false)
      .preserveAspect = true;
  // Both scripts share one bin and the same reach of 160, so stickers and text are thrown away
  // alike; change the values together.
  editor.DeleteZone = &bin;
  label.DeleteZone = &bin;
  editor.F_DeletingZone = 160.0f;
  label.F_DeletingZone = 160.0f;
  m.DeleteZone = &bin.gameObject();

  // An empty, hidden layer, made last so that it covers the photo, controls and bin when switched
  // on.
  GameObject& save = Stretch(b, panel, "SavePanel").gameObject();
  save.SetActive(false);
  m.SavePanel = &save;
}

// The editor panel must already have been built, as it is used unchecked. Calling this again does
// no harm.
void RaiseScreenshotEditor(GameManagerScript& manager) {
  gz::Transform& panel = manager.EditScreenshotPanel->transform();
  panel.SetAsLastSibling();
  // The capture flash has to stay above the raised panel, or the editor would hide it. With no
  // parent, or no child of that name, the panel simply remains on top.
  if (gz::Transform* canvas = panel.parent())
    for (gz::Transform* child : canvas->children())
      if (child->gameObject().name == "CaptureFlash") {
        // The loop must end here, because this call reorders the very children being walked.
        child->SetAsLastSibling();
        break;
      }
}

}  // namespace grimzel
