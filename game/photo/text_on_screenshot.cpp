/*
 * Runs the text label's gestures by polling input once a frame, with flags from the controls
 * saying whether the finger is over the label. A press decides in grabbed_ whether the label is
 * what the finger holds, and clearing and dragging follow from there, while Delay turns a long
 * enough hold into a move. ResetLabel empties the text, which also shuts the later gesture steps
 * of the same frame, since they ask HasText. The release block at the end of Update drops the grab
 * for the next press.
 */
#include "game/photo/text_on_screenshot.h"

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/photo/pinch.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// The box at the top middle of the screen a label is dropped into to clear it, as fractions of
// the screen (exclusive on every side).
bool InTopDeleteBox(gz::Vec2 p, float width, float height) {
  // On a 1920 by 1080 screen this is x between 768 and 1152 and y between 950.4 and 1058.4, with y
  // counted upwards.
  return p.x > 0.4f * width && p.x < 0.6f * width && p.y > 0.88f * height && p.y < 0.98f * height;
}

}  // namespace

// A missing input field counts as having no text.
bool TextOnScreenshot::HasText() const { return inputField && !inputField->text().empty(); }

// Switches both graphics that can catch a finger, the field's image and the visible text, so an
// empty label does not take touches meant for what lies behind it.
void TextOnScreenshot::SetTouchable(bool touchable) {
  if (gz::UiImage* image = inputField->gameObject().GetComponent<gz::UiImage>()) image->raycastTarget = touchable;
  if (gz::Text* text = BtnTxt->GetComponent<gz::Text>()) text->raycastTarget = touchable;
}

void TextOnScreenshot::Start() {
  DeleteZone->gameObject().SetActive(false);
  CanDelete = false;
  inputField->SetEnabled(false);
  SetTouchable(false);
  ColorPanel->SetActive(false);
}

// ---- Bound to the controls ----------------------------------------------------------------------

void TextOnScreenshot::SetFocus() {
  SetTouchable(true);
  inputField->SetEnabled(true);
}

void TextOnScreenshot::EditText() {
  // Comes first because Start, and every grab in Update, leave the field disabled; the selection
  // and the click below are meant for an enabled one.
  SetFocus();
  gz::EventSystem::Of(world()).SetSelectedGameObject(&inputField->gameObject());
  gz::PointerEventData click;
  click.position = world().input().PointerPosition();
  gz::ExecuteEvent(inputField->gameObject(), gz::EventTriggerType::PointerClick, click);
}

void TextOnScreenshot::ChangeTextColor(gz::UiImage* TargetColor) {
  if (!TargetColor) return;
  ActualTextColor = TargetColor->color;
  if (gz::Text* text = BtnTxt->GetComponent<gz::Text>()) text->color = ActualTextColor;
  if (SoundManager::instance) SoundManager::instance->PlayTextColor();
}

void TextOnScreenshot::DeleteText() {
  // Lets the next Update close the colour panel, which follows this flag.
  StickerClicked = false;
  CurrentSticker->transform().SetLocalPosition({0, 0, 0});
  CurrentSticker->transform().SetRotation(gz::Quat::Identity());
  CurrentSticker->transform().SetLocalScale({1, 1, 1});
  inputField->SetText("");
}

void TextOnScreenshot::ResetLabel() {
  CurrentSticker->transform().SetLocalPosition({0, 0, 0});
  inputField->transform().SetLocalScale({1, 1, 1});
  inputField->transform().SetRotation(gz::Quat::Identity());
  inputField->SetText("");
  stickerMoving = false;
}

// ---- Per frame ----------------------------------------------------------------------------------

void TextOnScreenshot::Update() {
  GameManagerScript& manager = *Sc_GameManager;
  // Outside the editor the workshop owns every touch and key.
  if (!manager.EditScreenshotPanel || !manager.EditScreenshotPanel->activeInHierarchy()) return;
  const gz::Input& input = world().input();
  if (input.KeyDown(gz::Key::A) && !inputField->isFocused()) inputField->SetText("");
  // Written every frame from the flag, so showing or hiding the panel directly does not last;
  // change StickerClicked instead.
  ColorPanel->SetActive(StickerClicked);

  const gz::Camera* camera = manager.UICamera.Get();
  const gz::Vec2 screen = input.PointerPosition();
  const float width = static_cast<float>(input.screenWidth());
  const float height = static_cast<float>(input.screenHeight());
  const bool above_band = screen.y > height / 4.5f;
  const int touches = input.touchCount();
  gz::Vec2 local;
  if (gz::ScreenPointToLocalPointInRectangle(*manager.Sc_AnimationManager->RT_UI, screen, camera, local)) pos = local;

  // The bin clears the label only when the label is what the finger holds; a sticker dropped
  // there must not take the text with it.
  if (input.PointerDown()) grabbed_ = StickerHover && HasText();
  if (CurrentSticker && grabbed_) {
    // Measured from the bin's own centre, without the 100 pixel drop used for stickers: with the
    // default radius a release 100 pixels above the centre still clears the label.
    const gz::Vec2 zone = gz::WorldToScreenPoint(camera, DeleteZone->transform().position());
    const bool over = gz::Vec2::Distance(screen, zone) < F_DeletingZone;
    if (over && input.PointerUp()) ResetLabel();
    MarkDeleteZone(*DeleteZone, over);
  }

  // A label that just got its first letters can be grabbed at once, not only after some other
  // release has made it touchable again.
  const bool has_text = HasText();
  // Touches are switched off in every empty frame but on only in the frame where text first
  // appears, so a later switch-off made elsewhere is not undone each frame.
  if (!has_text) SetTouchable(false);
  else if (!had_text_) SetTouchable(true);
  had_text_ = has_text;
  if (stickerMoving) StickerPanel->SetActive(false);
  if (CanDelete && touches == 1) DeleteZone->gameObject().SetActive(true);
  if (touches == 1 && CurrentSticker && grabbed_) {
    const bool in_box = CanDelete && InTopDeleteBox(input.GetTouch(0).position, width, height);
    if (in_box && input.PointerUp()) ResetLabel();
    MarkDeleteZone(*DeleteZone, in_box);
  } else if (CurrentSticker && grabbed_) {
    MarkDeleteZone(*DeleteZone, false);
  }
  // Set after the top box test above, so that test sees it from the next frame on.
  if (touches == 1 && input.GetTouch(0).phase == gz::TouchPhase::Began && above_band && StickerIndex >= 0 &&
      HasText() && grabbed_)
    CanDelete = true;

  // With the visible text hidden there is nothing to hold, so the drag and the pinch are skipped.
  if (!BtnTxt->activeInHierarchy()) return;

  // The touch count is tested before the first touch is read. Typing is switched off so that a
  // drag does not also edit the text.
  if (input.PointerDown() && touches > 0 && input.GetTouch(0).position.y > height / 4.5f && StickerIndex >= 0) {
    const gz::Vec2 offset = CurrentSticker->anchoredPosition() - pos;
    StartPos = {offset.x, offset.y, 0};
    inputField->SetEnabled(false);
  }
  if (stickerMoving) inputField->SetEnabled(false);

  // stickerMoving keeps the label following even when a quick finger leaves it and StickerHover
  // drops.
  if (input.PointerHeld() && StickerIndex >= 0 && (StickerHover || stickerMoving) && HasText()) {
    CurrentSticker->SetAnchoredPosition(pos + gz::Vec2{StartPos.x, StartPos.y});
    if (!stickerMoving) {
      StickerClicked = true;
      StartCoroutine(Delay(), "Delay");
    }
  }

  if (touches == 2 && !HoverUI && StickerIndex >= 0 && HasText()) {
    FingerPair fingers;
    // The result is ignored because no limits or debug text depend on it here; fingers is only
    // there to receive the output.
    PinchStep(input, *CurrentSticker, {StartScale, StartDistance, StartRot, StartAngle}, stickerMoving, fingers);
  }

  // Stays last so the clearing tests above still see grabbed_ in the release frame. StickerClicked
  // is left alone, so the colour panel stays open after the finger lifts.
  if (input.PointerUp()) {
    grabbed_ = false;
    CanDelete = false;
    DeleteZone->gameObject().SetActive(false);
    HoverUI = false;
    stickerMoving = false;
    StickerPanel->SetActive(true);
  }
}

// Update starts this while the label is held and not yet moving; a finger lifted before the wait
// ends leaves it a tap.
gz::Routine TextOnScreenshot::Delay() {
  co_await gz::WaitForSeconds{0.1f};
  if (world().input().PointerHeld()) stickerMoving = true;
}

// All seven Ref fields of the class are listed; one added later needs its place here as well.
void TextOnScreenshot::RemapRefs(const gz::RefRemap& remap) {
  auto each = [&](auto&... refs) { (remap(refs), ...); };
  each(Sc_GameManager, DeleteZone, CurrentSticker, inputField, BtnTxt, StickerPanel, ColorPanel);
}

}  // namespace grimzel
