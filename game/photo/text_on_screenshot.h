#pragma once
// TextOnScreenshot: the one text label of the screenshot editor. It is always there; the child
// types into it, colours it, drags it with one finger, pinches and turns it with two, and drops
// it on the bin (or in the box at the top middle of the screen) to clear it: the text empties and
// the label goes home (centre, upright, scale 1). An empty label takes no gestures.
//
//   frame                                   | effect
//   ----------------------------------------+------------------------------------------------
//   press above the bottom band, with text  | grab offset kept, typing off; CanDelete
//   held on the label (or moving)           | the label follows; the colour panel shows
//   0.1 s held                              | "moving": the sticker controls hide
//   two fingers, the first moving           | scale and turn, no limits
//   release near the bin / in the top box   | cleared
//   release                                 | flags back to idle, the sticker controls return
//
// The A key of a hardware keyboard empties the label, but never while the child is typing into
// it: there an "a" is a letter.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace gz {
class InputField;
class RectTransform;
class UiImage;
}  // namespace gz

namespace grimzel {

class GameManagerScript;

class TextOnScreenshot : public gz::Behaviour {
  GZ_COMPONENT(TextOnScreenshot)
  TextOnScreenshot() = default;
  TextOnScreenshot(const TextOnScreenshot&) = default;

  gz::Ref<GameManagerScript> Sc_GameManager;
  int StickerIndex = -1;  // the label takes gestures only from 0 up
  gz::Ref<gz::RectTransform> DeleteZone;
  bool StickerHover = false;
  bool HoverUI = false;
  gz::Ref<gz::RectTransform> CurrentSticker;  // the label's own rectangle
  float F_DeletingZone = 150;                 // screen pixels
  gz::Vec3 StartScale;
  gz::Vec3 StartPos;
  gz::Vec2 pos;
  gz::Vec3 StartRot;
  float StartAngle = 0;
  float StartDistance = 0;
  bool CanDelete = false;
  bool stickerMoving = false;
  gz::Ref<gz::InputField> inputField;
  gz::Ref<gz::GameObject> BtnTxt;  // the label's visible text
  gz::Ref<gz::GameObject> StickerPanel;
  gz::Color ActualTextColor = gz::Color::White();
  gz::Ref<gz::GameObject> ColorPanel;
  bool StickerClicked = false;
  GZ_FIELDS(Sc_GameManager, StickerIndex, DeleteZone, StickerHover, HoverUI, CurrentSticker, F_DeletingZone,
            StartScale, StartPos, pos, StartRot, StartAngle, StartDistance, CanDelete, stickerMoving, inputField,
            BtnTxt, StickerPanel, ActualTextColor, ColorPanel, StickerClicked)

  // ---- Bound to the editor's controls -------------------------------------------------------
  // Typing: the field takes the focus and asks for the on-screen keyboard.
  void EditText();
  void SetFocus();
  void ChangeTextColor(gz::UiImage* TargetColor);
  // Clears the label and sends it home.
  void DeleteText();
  void SetStickerHover(bool value) { StickerHover = value; }
  void SetStickerClicked(bool value) { StickerClicked = value; }
  void SetHoverUI(bool value) { HoverUI = value; }

  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  bool HasText() const;
  void SetTouchable(bool touchable);
  void ResetLabel();
  gz::Routine Delay();

  bool grabbed_ = false;   // the press that is down began on the label, with text
  bool had_text_ = false;  // the text was not empty in the last frame
};

}  // namespace grimzel
