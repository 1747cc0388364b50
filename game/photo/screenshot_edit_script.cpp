/*
 * Fills a library of sticker sprites and buttons, places the chosen one on the sticker layer and
 * turns each frame's pointer and touch state into a drag, a pinch or a deletion. LoadLibrary must
 * have run before a choice can succeed: a button's click calls SelectSticker, which finds the
 * sprite's index, and SpawnSticker then makes the object that becomes CurrentSticker. Update works
 * on CurrentSticker alone, steered by flags that the pointer reports, the Delay routine and Update
 * itself set. Those flags are cleared at the end of the release frame, so the steps before that
 * point still see what the finger was doing.
 */
#include "game/photo/screenshot_edit_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/photo/pinch.h"
#include "game/photo/renderer_extensions.h"
#include "game/photo/sticker_resources.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// Lies inside the default MinScale to MaxScale range of 1 to 12, so a new sticker can be pinched
// both ways.
constexpr float kStickerScale = 5.0f;
// The bin's centre sits above where a sticker held over it is grabbed.
constexpr float kDeleteZoneDrop = 100.0f;

// The object's own image wins over any descendant's, and null comes back when neither exists, so
// callers must test the result.
gz::UiImage* FirstImage(gz::GameObject& object) {
  if (gz::UiImage* own = object.GetComponent<gz::UiImage>()) return own;
  return object.GetComponentInChildren<gz::UiImage>(true);
}

void ShowSprite(gz::GameObject& object, const std::shared_ptr<gz::Sprite>& sprite) {
  if (gz::UiImage* image = FirstImage(object)) image->sprite = sprite;
}

}  // namespace

void MarkDeleteZone(gz::RectTransform& zone, bool over) {
  if (gz::UiImage* image = FirstImage(zone.gameObject())) image->color = over ? gz::Color::Red() : gz::Color::White();
  const float lid = over ? 1.2f : 1.0f;
  zone.SetLocalScale({lid, lid, 1});
}

// ---- Start: the library -------------------------------------------------------------------------

void ScreenshotEditScript::Start() {
  DeleteZone->gameObject().SetActive(false);
  LoadLibrary();
  Sc_GameManager->EditScreenshotPanel->SetActive(false);
}

// Both lists are emptied and filled together, so one index names a sprite in AllStickers and its
// button in AllStickersBtn. SelectSticker depends on that pairing.
void ScreenshotEditScript::LoadLibrary() {
  AllStickers.clear();
  AllStickersBtn.clear();
  // The order must match kFolders, because one number picks both: folder 2 is "Emojis" and
  // EmojisGrid.
  const gz::Ref<gz::GameObject>* grids[9] = {&StandardsGrid, &CharactersGrid, &EmojisGrid,
                                             &DoodlesGrid,   &WrittingsGrid,  &PropsGrid,
                                             &SignsGrid,     &SocialGrid,     &SplattersGrid};
  const gz::Ref<ScreenshotEditScript> self(this);
  for (int folder = 0; folder < 9; ++folder) {
    const std::string path = std::string(kStickerPath) + kFolders[folder];
    const gz::Ref<gz::GameObject>& grid = *grids[folder];
    if (!grid) {
      gz::Log::Warning("ScreenshotEditScript: no grid for the sticker folder " + path + "; its stickers are left out");
      continue;
    }
    // The sprites may still be blank here. The buttons share the same sprite objects, so a picture
    // drawn later appears on them without rebuilding anything.
    const std::vector<std::shared_ptr<gz::Sprite>>& sprites = LoadAllStickerSprites(path);
    for (size_t i = 0; i < sprites.size(); ++i) {
      const std::shared_ptr<gz::Sprite>& sprite = sprites[i];
      AllStickers.push_back(sprite);
      gz::GameObject& copy = world().Instantiate(*ButtonTemplate, grid.Get());
      // The number restarts in each folder, so the third sprite of "Emojis" gives a button named
      // "Emojis2".
      copy.name = std::string(kFolders[folder]) + std::to_string(i);
      copy.SetActive(true);
      const std::vector<gz::UiImage*> images = copy.GetComponentsInChildren<gz::UiImage>(true);
      if (images.size() > 1) images[1]->sprite = sprite;
      gz::Button* button = copy.GetComponent<gz::Button>();
      // A null button is stored as well. Skipping it would shift every later button against its
      // sprite in AllStickers.
      AllStickersBtn.emplace_back(button);
      if (!button) continue;
      // The listener keeps its own shared pointer to the sprite, and SelectSticker looks it up by
      // pointer, not by name or index.
      button->onClick.AddListener([self, sprite] {
        self->SelectSticker(sprite);
        self->PlayBasicButton();
      });
    }
  }
}

// ---- Menu ---------------------------------------------------------------------------------------

void ScreenshotEditScript::OpenStickersMenu() {
  if (SoundManager::instance) SoundManager::instance->PlayStickerEmote();
  // Held as Refs because the list outlives this call: DelayedTweenButton goes on using it over
  // later frames.
  std::vector<gz::Ref<gz::UiImage>> buttons;
  if (gz::GridLayoutGroup* grid = FolderSelection->GetComponentInChildren<gz::GridLayoutGroup>())
    for (gz::UiImage* image : grid->GetComponentsInChildren<gz::UiImage>()) buttons.emplace_back(image);
  // The images are hidden and shrunk before the menu is activated, so none of them shows at full
  // size ahead of its own pop-in.
  for (const gz::Ref<gz::UiImage>& image : buttons) {
    image->gameObject().SetActive(false);
    image->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  }
  StickersMenu->SetActive(true);
  StartCoroutine(DelayedTweenButton(std::move(buttons)), "DelayedTweenButton");
}

gz::Routine ScreenshotEditScript::DelayedTweenButton(std::vector<gz::Ref<gz::UiImage>> buttonList) {
  for (const gz::Ref<gz::UiImage>& image : buttonList) {
    // Tested at each turn because an image may have been destroyed during an earlier wait.
    if (!image) continue;
    image->gameObject().SetActive(true);
    world().tweens().Scale(image->transform(), {1, 1, 1}, {.duration = 0.5f, .ease = gz::Ease::OutBack});
    // The waits are much shorter than the 0.5 s tween, so the pop-ins overlap: the fifth image
    // starts after four waits, at least 0.04 s in, while the first is still growing.
    co_await gz::WaitForSeconds{0.01f};
  }
}

void ScreenshotEditScript::OpenStickerFolder() { FolderSelection->SetActive(false); }

void ScreenshotEditScript::CloseStickerFolder() { FolderSelection->SetActive(true); }

// ---- Choosing -----------------------------------------------------------------------------------

void ScreenshotEditScript::SelectSticker(std::shared_ptr<gz::Sprite> image) {
  // Shared pointers compare by address, so the sprite must be the very object that LoadLibrary
  // stored. An equal picture in another sprite is refused, and a refusal leaves StickerIndex and
  // the current sticker as they were.
  const auto found = std::find(AllStickers.begin(), AllStickers.end(), image);
  if (!image || found == AllStickers.end()) {
    gz::Log::Warning("ScreenshotEditScript.SelectSticker: that picture is not in the sticker library; nothing placed");
    return;
  }
  StickerIndex = static_cast<int>(found - AllStickers.begin());
  DrawStickerFolderOf(image.get());  // placed without its page ever being opened
  // SpawnSticker clears GhostSticker when it finishes, so this only matters when a ghost is left
  // from elsewhere.
  if (GhostSticker) world().Destroy(*GhostSticker);
  gz::GameObject& ghost = world().Instantiate(*GhostStickerTemplate, CanvasParent.Get());
  ghost.SetActive(true);
  ShowSprite(ghost, image);
  ghost.transform().SetLocalRotation(gz::Quat::Identity());
  ghost.transform().SetLocalScale({kStickerScale, kStickerScale, 1});
  // The middle of the sticker layer. SpawnSticker reads this position back from the ghost, so it
  // has to be set before that call.
  ghost.transform().SetLocalPosition({0, 0, 0});
  GhostSticker = &ghost;

  if (const gz::Ref<gz::Button>& button = AllStickersBtn[static_cast<size_t>(StickerIndex)]) {
    // Climbs three levels in all, the button's parent and then two more, to reach the page to
    // close. A shorter hierarchy ends in null and nothing is closed.
    gz::Transform* page = button->transform().parent();
    for (int up = 0; up < 2 && page; ++up) page = page->parent();
    if (page) page->gameObject().SetActive(false);
  }
  // The category selection is put back while the menu closes, so the next opening starts there and
  // not inside the last folder.
  FolderSelection->SetActive(true);
  StickersMenu->SetActive(false);
  SpawnSticker();
}

// Needs a valid StickerIndex and a live GhostSticker, both set by SelectSticker just before. The
// ghost gives only its position and is destroyed here, so it does not outlast the choice.
void ScreenshotEditScript::SpawnSticker() {
  const std::shared_ptr<gz::Sprite>& image = AllStickers[static_cast<size_t>(StickerIndex)];
  gz::GameObject& sticker = world().Instantiate(*StickerTemplate, CanvasParent.Get());
  sticker.name = "Sticker";  // not the template's name, which clearing spares
  sticker.SetActive(true);
  sticker.transform().SetPositionAndRotation(GhostSticker->transform().position(), gz::Quat::Identity());
  ShowSprite(sticker, image);
  sticker.transform().SetLocalScale({kStickerScale, kStickerScale, 1});
  // From here on the gestures in Update act on the new sticker, without a tap on it first.
  CurrentSticker = gz::RectTransform::Of(sticker);
  world().Destroy(*GhostSticker);
  GhostSticker = {};
}

// ---- Pointer reports ----------------------------------------------------------------------------

void ScreenshotEditScript::SetStickerOverDeleteZone(bool value) {
  // Colours only an image on the zone object itself and leaves the scale alone, unlike
  // MarkDeleteZone, which falls back to a descendant's image.
  OverDeleteUI = value;
  if (gz::UiImage* own = DeleteZone->gameObject().GetComponent<gz::UiImage>())
    own->color = value ? gz::Color::Red() : gz::Color::White();
}

void ScreenshotEditScript::SetCurrentSticker(gz::UiImage* thisSticker) {
  // While a sticker is moving, the target is locked, so passing over another sticker does not
  // switch the drag to it.
  if (stickerMoving || !thisSticker || world().input().touchCount() != 1) return;
  CurrentSticker = gz::RectTransform::Of(thisSticker->gameObject());
}

void ScreenshotEditScript::ClearSticker() {
  if (!CanvasParent) return;
  // The children are copied into a list first, so destroying them cannot disturb the collection
  // being walked.
  std::vector<gz::Ref<gz::GameObject>> placed;
  for (gz::Transform* child : CanvasParent->transform().children()) placed.emplace_back(&child->gameObject());
  for (const gz::Ref<gz::GameObject>& sticker : placed)
    if (sticker) world().Destroy(*sticker);
}

void ScreenshotEditScript::PlaySound(gz::Ref<gz::SoundEventEmitter> HisEmitter) {
  if (SoundManager::instance) SoundManager::instance->PlayEmitterOutSound(std::move(HisEmitter));
}

void ScreenshotEditScript::PlayBasicButton() {
  if (SoundManager::instance) SoundManager::instance->BasicButtonPlay();
}

// ---- Gestures -----------------------------------------------------------------------------------

void ScreenshotEditScript::Update() {
  GameManagerScript& manager = *Sc_GameManager;
  // Outside the editor a tap belongs to the workshop: no release sound, no bin.
  if (!manager.EditScreenshotPanel || !manager.EditScreenshotPanel->activeInHierarchy()) return;
  const gz::Input& input = world().input();
  const gz::Camera* camera = manager.UICamera.Get();
  const gz::Vec2 screen = input.PointerPosition();
  // The band is the lowest 1/4.5 of the screen: on a height of 1080 pixels it ends at 240, and a
  // press at exactly 240 still belongs to it.
  const bool above_band = screen.y > static_cast<float>(input.screenHeight()) / 4.5f;
  const int touches = input.touchCount();

  // When the conversion fails, pos keeps the value of an earlier frame instead of taking an unset
  // one.
  gz::Vec2 local;
  if (gz::ScreenPointToLocalPointInRectangle(*manager.Sc_AnimationManager->RT_UI, screen, camera, local)) pos = local;

  // Only a sticker under the finger goes in the bin: the label dropped there is not a sticker.
  if (CurrentSticker && (StickerHover || stickerMoving || EditScale)) {
    // The test point lies 100 pixels below the bin's centre. With the bin at height 900 the point
    // is at 800, so with the default radius of 150 a release straight below at 700 counts, while
    // one at 950 is exactly 150 away and does not.
    gz::Vec2 zone = gz::WorldToScreenPoint(camera, DeleteZone->transform().position());
    zone.y -= kDeleteZoneDrop;
    const bool over = gz::Vec2::Distance(screen, zone) < F_DeletingZone;
    if (over && input.PointerUp()) {
      world().Destroy(CurrentSticker->gameObject());
      // Emptied at once, so the later steps of this frame skip the destroyed sticker and
      // MarkDeleteZone below returns the bin to white and normal size.
      CurrentSticker = {};
      stickerMoving = false;
      OverDeleteUI = false;
      if (SoundManager::instance) SoundManager::instance->PlayDeleteSticker();
    }
    MarkDeleteZone(*DeleteZone, over && CurrentSticker);
  }

  if (CanDelete && touches == 1) DeleteZone->gameObject().SetActive(true);
  ShowMovingState(stickerMoving);

  // Uses the pos computed above, so the sticker does not jump under the finger. A sticker at (100,
  // 50) pressed at (130, 70) stores (-30, -20); with the pointer at (200, 100) it is then placed
  // at (170, 80).
  if (input.PointerDown() && above_band && StickerIndex >= 0 && CurrentSticker) {
    const gz::Vec2 offset = CurrentSticker->anchoredPosition() - pos;
    StartPos = {offset.x, offset.y, 0};
  }
  if (touches == 1 && input.GetTouch(0).phase == gz::TouchPhase::Began && above_band && StickerIndex >= 0)
    CanDelete = true;

  if (input.PointerHeld() && touches == 1 && !EditScale && StickerIndex >= 0 && StickerHover && CurrentSticker) {
    // The move is made first and judged afterwards: CheckMoveOutOfBorder either records the new
    // position or takes it back.
    CurrentSticker->SetAnchoredPosition(pos + gz::Vec2{StartPos.x, StartPos.y});
    CheckMoveOutOfBorder(*CurrentSticker);
    if (!stickerMoving) StartCoroutine(Delay(), "Delay");
  }

  if (touches == 2 && !HoverUI && StickerIndex >= 0 && CurrentSticker) {
    // Stays set until the release block, which is what keeps the one-finger drag above switched
    // off after one of the two fingers lifts.
    EditScale = true;
    gz::RectTransform& sticker = *CurrentSticker;
    FingerPair now;
    if (PinchStep(input, sticker, {StartScale, StartDistance, StartRot, StartAngle}, stickerMoving, now)) {
      // PinchStep is not given MinScale and MaxScale, so the limits have to be applied after it
      // has changed the sticker.
      CheckScaleBorder(sticker);
      if (DebugTxt) {
        const gz::Vec3 r = sticker.localEulerAngles();
        std::ostringstream line;
        line << "StartRot : (" << StartRot.x << ", " << StartRot.y << ", " << StartRot.z << ") StartAngle : "
             << StartAngle << "Angle : " << now.angle << " Rotation : (" << r.x << ", " << r.y << ", " << r.z << ")";
        DebugTxt->text = line.str();
      }
    }
  }

  // Comes last because the bin test above needs StickerHover, stickerMoving or EditScale still set
  // in the release frame. Before the first choice StickerIndex is -1 and nothing is reset here.
  if (input.PointerUp() && StickerIndex >= 0) {
    if (SoundManager::instance) SoundManager::instance->PlayStickerPut();
    StickerHover = HoverUI = stickerMoving = EditScale = CanDelete = false;
    StartDistance = 0;
    StartScale = {};
    DeleteZone->gameObject().SetActive(false);
    // ShowMovingState(false) brings back the grid and the menus but not the text label, so the
    // label is restored here.
    if (TextImage) TextImage->raycastTarget = true;
    if (TextParent) TextParent->raycastTarget = true;
    if (TextOnScreen) TextOnScreen->SetActive(true);
  }
}

// Update calls this every frame with the current flag, so a change made elsewhere to the grid or
// the bin lasts only until the next call. The label is both hidden and made deaf to touches during
// a move.
void ScreenshotEditScript::ShowMovingState(bool moving) {
  if (moving) {
    if (GridUI) GridUI->SetEnabled(false);
    if (NotStickersMenus) NotStickersMenus->SetActive(false);
    if (TextImage) TextImage->raycastTarget = false;
    if (TextParent) TextParent->raycastTarget = false;
    if (TextOnScreen) TextOnScreen->SetActive(false);
    if (!DeleteZone->gameObject().activeSelf()) {
      if (SoundManager::instance) SoundManager::instance->PlayStickerGrab();
      DeleteZone->gameObject().SetActive(true);
    }
    return;
  }
  if (GridUI) GridUI->SetEnabled(true);
  // The other menus are not brought back while ShareOn is set, although nothing is moving.
  if (NotStickersMenus && !Sc_GameManager->ShareOn) NotStickersMenus->SetActive(true);
  DeleteZone->gameObject().SetActive(false);
}

// Separates a tap from a drag: a finger lifted before 0.1 s has passed leaves stickerMoving false.
// The pointer is looked at only once, when the wait ends.
gz::Routine ScreenshotEditScript::Delay() {
  co_await gz::WaitForSeconds{0.1f};
  if (world().input().PointerHeld()) stickerMoving = true;
}

// Call it after each move. Both axes go back together, so pushing a sticker diagonally past an
// edge holds it still instead of letting it slide along that edge.
void ScreenshotEditScript::CheckMoveOutOfBorder(gz::RectTransform& TransformToCheck) {
  if (!RendererExtensions::IsFullyVisibleFrom(TransformToCheck, Sc_GameManager->UICamera.Get()))
    TransformToCheck.transform().SetPosition(LastPos);
  else
    LastPos = TransformToCheck.transform().position();
}

// Judges by x alone and writes the result to x and y, leaving z as it was. With the default limits
// 15 becomes 12 and 0.4 becomes 1.
void ScreenshotEditScript::CheckScaleBorder(gz::RectTransform& TransformToCheck) {
  const gz::Vec3 scale = TransformToCheck.localScale();
  if (scale.x > MaxScale) TransformToCheck.SetLocalScale({MaxScale, MaxScale, scale.z});
  if (TransformToCheck.localScale().x < MinScale) TransformToCheck.SetLocalScale({MinScale, MinScale, scale.z});
}

// Each Ref field of the class is listed, including the vector of buttons, and a new one must be
// added here too. AllStickers is absent because it holds shared sprites, not Refs.
void ScreenshotEditScript::RemapRefs(const gz::RefRemap& remap) {
  auto each = [&](auto&... refs) { (remap(refs), ...); };
  each(Sc_GameManager, CanvasParent, StickerTemplate, GhostStickerTemplate, ButtonTemplate, DebugTxt, StandardsGrid,
       CharactersGrid, EmojisGrid, DoodlesGrid, WrittingsGrid, PropsGrid, SignsGrid, SocialGrid, SplattersGrid,
       DeleteZone, GridUI, StickersMenu, NotStickersMenus, CurrentSticker, GhostSticker, TextOnScreen, TextImage,
       TextParent, FolderSelection, AllStickersBtn);
}

}  // namespace grimzel
