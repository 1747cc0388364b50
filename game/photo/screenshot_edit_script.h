#pragma once
// ScreenshotEditScript: the screenshot editor's stickers. At start it builds the sticker library
// (nine folders, a button for each picture in its folder's grid) and hides the editor; a chosen
// sticker lands in the middle of the sticker layer at scale 5 and is at once the one the fingers
// move.
//
// Gestures, every frame while the editor is open (pointer = the first finger):
//
//   frame                         | effect
//   ------------------------------+--------------------------------------------------------------
//   press above the bottom band   | grab offset kept; CanDelete when it is the only finger
//   press in the bottom band      | nothing (the band holds the menus); a drag keeps the old offset
//   one finger held on a sticker  | the sticker follows it, kept on screen; 0.1 s on: "moving"
//   second finger lands           | pinch start: scale, distance, angle recorded
//   first finger moves (2 down)   | scale by the distance ratio (MinScale..MaxScale), turn by the
//                                 | change of angle; "moving"
//   moving                        | the other menus, the grid and the text label hide; bin shows
//   release near the bin          | the sticker is destroyed
//   release                       | every flag back to idle, the menus come back
//
// A second finger that lands keeps the one-finger drag off until the last finger lifts, so a
// pinch never ends in a jump to where the remaining finger is.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vec.h"
#include "engine/media/sprite.h"

namespace gz {
class Button;
class RectTransform;
class SoundEventEmitter;
class Text;
class UiImage;
}  // namespace gz

namespace grimzel {

class GameManagerScript;

class ScreenshotEditScript : public gz::Behaviour {
  GZ_COMPONENT(ScreenshotEditScript)
  ScreenshotEditScript() = default;
  ScreenshotEditScript(const ScreenshotEditScript&) = default;

  // The resource path of a sticker folder is this prefix and the folder's name.
  static constexpr const char* kStickerPath = "Textures/stickers/";
  static constexpr const char* kFolders[9] = {"Standards", "Characters", "Emojis", "Doodles",  "Writtings",
                                              "Props",     "Signs",      "Social", "Splatters"};

  gz::Ref<GameManagerScript> Sc_GameManager;
  gz::Ref<gz::GameObject> CanvasParent;  // the sticker layer, in the UI root's frame
  gz::Ref<gz::GameObject> StickerTemplate;
  gz::Ref<gz::GameObject> GhostStickerTemplate;
  gz::Ref<gz::GameObject> ButtonTemplate;  // its second image shows the sticker
  gz::Ref<gz::Text> DebugTxt;
  // The library in load order; sprites are not scene values, so the dump lists the buttons only.
  std::vector<std::shared_ptr<gz::Sprite>> AllStickers;
  std::vector<gz::Ref<gz::Button>> AllStickersBtn;
  int StickerIndex = -1;  // the last choice in AllStickers; -1 until the first
  gz::Ref<gz::GameObject> StandardsGrid;
  gz::Ref<gz::GameObject> CharactersGrid;
  gz::Ref<gz::GameObject> EmojisGrid;
  gz::Ref<gz::GameObject> DoodlesGrid;
  gz::Ref<gz::GameObject> WrittingsGrid;
  gz::Ref<gz::GameObject> PropsGrid;
  gz::Ref<gz::GameObject> SignsGrid;
  gz::Ref<gz::GameObject> SocialGrid;
  gz::Ref<gz::GameObject> SplattersGrid;
  gz::Ref<gz::RectTransform> DeleteZone;
  gz::Ref<gz::UiImage> GridUI;
  gz::Ref<gz::GameObject> StickersMenu;
  gz::Ref<gz::GameObject> NotStickersMenus;
  bool StickerHover = false;
  bool HoverUI = false;
  bool OverDeleteUI = false;
  gz::Ref<gz::RectTransform> CurrentSticker;
  gz::Vec3 StartScale;     // zero while no pinch runs
  gz::Vec3 StartPos;       // grab offset: anchored position minus the pointer at the last press
  gz::Vec3 LastPos;        // the last world position at which the moved sticker was fully seen
  gz::Vec2 pos;            // this frame's pointer in the UI root's frame
  gz::Vec3 StartRot;       // degrees, at the pinch start
  float StartAngle = 0;    // degrees, at the pinch start
  float StartDistance = 0;  // pixels / 100, at the pinch start
  bool EditScale = false;
  bool CanDelete = false;
  bool stickerMoving = false;
  gz::Ref<gz::GameObject> GhostSticker;
  gz::Ref<gz::GameObject> TextOnScreen;
  gz::Ref<gz::Text> TextImage;
  gz::Ref<gz::UiImage> TextParent;
  float MaxScale = 12;
  float MinScale = 1;
  float F_DeletingZone = 150;  // screen pixels
  gz::Ref<gz::GameObject> FolderSelection;
  GZ_FIELDS(Sc_GameManager, CanvasParent, StickerTemplate, GhostStickerTemplate, ButtonTemplate, DebugTxt,
            AllStickersBtn, StickerIndex, StandardsGrid, CharactersGrid, EmojisGrid, DoodlesGrid, WrittingsGrid,
            PropsGrid, SignsGrid, SocialGrid, SplattersGrid, DeleteZone, GridUI, StickersMenu, NotStickersMenus,
            StickerHover, HoverUI, OverDeleteUI, CurrentSticker, StartScale, StartPos, LastPos, pos, StartRot,
            StartAngle, StartDistance, EditScale, CanDelete, stickerMoving, GhostSticker, TextOnScreen, TextImage,
            TextParent, MaxScale, MinScale, F_DeletingZone, FolderSelection)

  // ---- Sticker menu ------------------------------------------------------------------------
  void SelectSticker(std::shared_ptr<gz::Sprite> image);
  // Pops the category buttons in one after another.
  void OpenStickersMenu();
  void OpenStickerFolder();
  void CloseStickerFolder();

  // ---- Pointer reports from the stickers, the controls and the bin ---------------------------
  void SetStickerHover(bool value) { StickerHover = value; }
  void SetHoverUI(bool value) { HoverUI = value; }
  void SetStickerOverDeleteZone(bool value);
  // Only a lone finger picks the sticker the gestures act on, never one landing mid-gesture.
  void SetCurrentSticker(gz::UiImage* thisSticker);
  // Destroys every placed sticker (every child of the sticker layer).
  void ClearSticker();

  // ---- Sounds ---------------------------------------------------------------------------
  void PlaySound(gz::Ref<gz::SoundEventEmitter> HisEmitter);
  void PlayBasicButton();

  void Start() override;
  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void LoadLibrary();
  void SpawnSticker();
  void CheckMoveOutOfBorder(gz::RectTransform& TransformToCheck);
  void CheckScaleBorder(gz::RectTransform& TransformToCheck);
  void ShowMovingState(bool moving);
  gz::Routine Delay();
  gz::Routine DelayedTweenButton(std::vector<gz::Ref<gz::UiImage>> buttonList);
};

// The first image of a delete zone (its own, else its first descendant's), coloured to say a
// release there deletes; the zone grows a little as its lid opens.
void MarkDeleteZone(gz::RectTransform& zone, bool over);

}  // namespace grimzel
