// The sticker editor as a child plays it: choosing, dragging, pinching, turning and the bin,
// through the engine's touch input.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/ui_image.h"
#include "game/photo/renderer_extensions.h"
#include "tests/game/editor/editor_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(StickerLibrary, NineFoldersOfAtLeastEightStickersEachWithAButtonInItsGrid) {
  Editor e;
  ScreenshotEditScript& s = *e.editor;
  EXPECT_FALSE(e.w.manager->EditScreenshotPanel->activeSelf());  // hidden until a capture
  ASSERT_EQ(s.AllStickersBtn.size(), s.AllStickers.size());
  for (const gz::Ref<gz::GameObject>* grid : {&s.StandardsGrid, &s.CharactersGrid, &s.EmojisGrid, &s.DoodlesGrid,
                                              &s.WrittingsGrid, &s.PropsGrid, &s.SignsGrid, &s.SocialGrid,
                                              &s.SplattersGrid})
    EXPECT_GE((*grid)->transform().children().size(), 8u) << (*grid)->name;
  // A button shows its own sticker, and choosing it places that one.
  const size_t last = s.AllStickers.size() - 1;
  const auto images = s.AllStickersBtn[last]->GetComponentsInChildren<gz::UiImage>(true);
  ASSERT_GE(images.size(), 2u);
  EXPECT_EQ(images[1]->sprite, s.AllStickers[last]);
  e.Open();
  s.AllStickersBtn[last]->Press(true);  // its page is closed: the tap itself is not under test
  e.h().Step();
  EXPECT_EQ(s.StickerIndex, static_cast<int>(last));
  EXPECT_EQ(s.CurrentSticker->gameObject().GetComponent<gz::UiImage>()->sprite, s.AllStickers[last]);
}

TEST(StickerPlacing, AChosenStickerLandsInTheMiddleAtScaleFiveTaggedAndCurrent) {
  Editor e;
  e.Open();
  e.editor->OpenStickersMenu();
  e.h().StepSeconds(0.5f);
  gz::RectTransform& first = e.Place(3);
  EXPECT_EQ(e.editor->StickerIndex, 3);
  EXPECT_EQ(first.transform().parent(), &e.editor->CanvasParent->transform());
  EXPECT_EQ(first.anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(first.localScale(), Vec3(5, 5, 1));
  EXPECT_EQ(first.gameObject().tag, "sticker");
  EXPECT_FALSE(e.editor->GhostSticker);  // gone as soon as the sticker stands
  EXPECT_FALSE(e.editor->StickersMenu->activeSelf());
  EXPECT_EQ(e.editor->CanvasParent->transform().children().size(), 1u);
  // Twice the same choice: two stickers, the second one current.
  gz::RectTransform& second = e.Place(3);
  EXPECT_NE(&second, &first);
  EXPECT_EQ(e.editor->CanvasParent->transform().children().size(), 2u);
}

TEST(StickerGestures, OneFingerDragsAndAfterATenthTheOtherMenusHideAndTheBinShows) {
  Editor e;
  e.Open();
  gz::RectTransform& s = e.Place(0);
  gz::test::Harness& h = e.h();
  h.TouchBegin(0, {380, 660});  // 20 px right of and above the centre: the grab offset
  h.Step();
  h.TouchMove(0, {480, 760});
  h.Step();
  ExpectNear(s.anchoredPosition(), Vec2(150, 150));
  EXPECT_FALSE(e.editor->stickerMoving);
  h.StepSeconds(0.15f);
  h.Step();
  EXPECT_TRUE(e.editor->stickerMoving);
  EXPECT_FALSE(e.editor->NotStickersMenus->activeSelf());
  EXPECT_FALSE(e.editor->TextOnScreen->activeSelf());
  EXPECT_TRUE(e.editor->DeleteZone->gameObject().activeSelf());
  h.TouchEnd(0, {480, 760});
  h.Step();
  h.Step();  // the menus come back in the frame after the release
  EXPECT_FALSE(e.editor->stickerMoving);
  EXPECT_TRUE(e.editor->NotStickersMenus->activeSelf());
  EXPECT_TRUE(e.editor->TextOnScreen->activeSelf());
  EXPECT_FALSE(e.editor->DeleteZone->gameObject().activeSelf());
  EXPECT_TRUE(e.Playing(&SoundManager::StickerPutEmitter));
  ExpectNear(s.anchoredPosition(), Vec2(150, 150));  // stays where it was let go
}

TEST(StickerGestures, ADragThatWouldLeaveTheScreenStopsAtTheLastFullyVisiblePlace) {
  Editor e;
  e.Open();
  gz::RectTransform& s = e.Place(0);
  // At scale 5 the sticker is 400 units (267 px) across and may hang 250 px over the edge.
  // Grabbed near its left edge and pulled to the screen's right edge: the sticker's centre would
  // end 130 px past the finger, beyond where it may go.
  e.h().Drag(0, {230, 640}, {719, 640}, 10);
  const float right = s.GetWorldCorners()[2].x;
  const gz::Vec2 seen = gz::WorldToScreenPoint(e.w.manager->UICamera.Get(), {right, 0, 0});
  EXPECT_LT(seen.x, 720 + 250.0f);
  EXPECT_GT(seen.x, 720 + 250.0f - 50);  // it went as far as the 49 px steps allowed
  EXPECT_TRUE(RendererExtensions::IsFullyVisibleFrom(s, e.w.manager->UICamera.Get()));
}

// Two fingers 120 px apart across the sticker, the first then moved to a new distance or angle.
struct Pinch {
  const char* what;
  Vec2 first_to;
  float scale;
  float angle;  // the sticker's z angle afterwards, degrees in [0, 360)
};

TEST(StickerGestures, TwoFingersScaleWithinTheLimitsAndTurnTheSticker) {
  const Pinch pinches[] = {
      {"spread to twice the distance", {180, 640}, 10, 0},
      {"spread far beyond the largest size", {-2000, 640}, 12, 0},
      {"closed almost to one spot", {415, 640}, 1.5f, 0},
      {"turned a quarter about the second finger", {420, 760}, 5, 270},
  };
  for (const Pinch& p : pinches) {
    SCOPED_TRACE(p.what);
    Editor e;
    e.Open();
    gz::RectTransform& s = e.Place(0);
    gz::test::Harness& h = e.h();
    h.TouchBegin(0, {300, 640});
    h.Step();
    h.TouchBegin(1, {420, 640});
    h.Step();
    EXPECT_TRUE(e.editor->EditScale);
    h.TouchMove(0, p.first_to);
    h.Step();
    EXPECT_NEAR(s.localScale().x, p.scale, 1e-3f);
    EXPECT_NEAR(s.localScale().y, p.scale, 1e-3f);
    const float z = s.localEulerAngles().z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), p.angle, 0.05f);
    // Only the second finger moving changes nothing.
    h.TouchMove(1, {500, 500});
    h.Step();
    EXPECT_NEAR(s.localScale().x, p.scale, 1e-3f);
    h.TouchEnd(0, p.first_to);
    h.TouchEnd(1, {500, 500});
    h.Step();
    EXPECT_FALSE(e.editor->EditScale);
    EXPECT_EQ(e.editor->StartScale, Vec3());
  }
}

TEST(StickerGestures, TwoFingersLandingOnOneSpotScaleFromTheirFirstMoveApart) {
  Editor e;
  e.Open();
  gz::RectTransform& s = e.Place(0);
  gz::test::Harness& h = e.h();
  h.TouchBegin(0, {360, 640});
  h.Step();
  h.TouchBegin(1, {360, 640});  // no distance to scale by
  h.Step();
  h.TouchMove(0, {300, 640});  // 60 px: this move is the start
  h.Step();
  EXPECT_NEAR(s.localScale().x, 5, 1e-3f);
  h.TouchMove(0, {240, 640});  // 120 px: twice
  h.Step();
  EXPECT_NEAR(s.localScale().x, 10, 1e-3f);
  h.TouchEnd(0, {240, 640});
  h.TouchEnd(1, {360, 640});
  h.Step();
}

TEST(StickerGestures, ASecondFingerLandingMidDragStartsThePinchThereAndStopsTheDragUntilTheRelease) {
  Editor e;
  e.Open();
  gz::RectTransform& s = e.Place(0);
  gz::test::Harness& h = e.h();
  h.TouchBegin(0, kCentre);
  h.Step();
  h.TouchMove(0, {330, 640});
  h.Step();
  ExpectNear(s.anchoredPosition(), Vec2(-45, 0));
  h.TouchBegin(1, {480, 640});  // 150 px from the first finger
  h.Step();
  h.TouchMove(0, {180, 640});  // 300 px: twice
  h.Step();
  EXPECT_NEAR(s.localScale().x, 10, 1e-3f);
  ExpectNear(s.anchoredPosition(), Vec2(-45, 0));  // a pinch does not drag
  h.TouchEnd(1, {480, 640});
  h.Step();
  h.TouchMove(0, {100, 640});
  h.Step();
  ExpectNear(s.anchoredPosition(), Vec2(-45, 0));  // nor the finger left over
  EXPECT_NEAR(s.localScale().x, 10, 1e-3f);
  h.TouchEnd(0, {100, 640});
  h.Step();
  e.h().Drag(0, kCentre - Vec2{0, 30}, {360, 580}, 2);  // a fresh drag moves it again
  EXPECT_GT(Vec2::Distance(s.anchoredPosition(), Vec2(-45, 0)), 1.0f);
}

TEST(StickerGestures, APressInTheBottomBandStartsNothingAndATouchBeforeAnyChoiceMovesNothing) {
  Editor e;
  e.Open();
  gz::test::Harness& h = e.h();
  h.Drag(0, {360, 700}, {400, 800}, 4);  // nothing chosen yet
  EXPECT_FALSE(e.editor->CanDelete);
  EXPECT_EQ(e.editor->StartPos, Vec3());

  gz::RectTransform& s = e.Place(0);
  s.SetAnchoredPosition(Editor::Local({360, 300}));  // low, reaching into the band
  h.TouchBegin(0, {360, 280});
  h.Step();
  EXPECT_FALSE(e.editor->CanDelete);
  EXPECT_EQ(e.editor->StartPos, Vec3());
  EXPECT_FALSE(e.editor->DeleteZone->gameObject().activeSelf());
  h.TouchEnd(0, {360, 280});
  h.Step();
}

TEST(StickerBin, AStickerLetGoOnTheBinIsDestroyedAndOneJustOutsideStays) {
  for (const float miss : {0.0f, 165.0f}) {
    SCOPED_TRACE(miss);
    Editor e;
    e.Open();
    const gz::Ref<gz::GameObject> kept(e.Place(0).gameObject());
    const gz::Ref<gz::GameObject> s(e.Place(1).gameObject());
    gz::test::Harness& h = e.h();
    const Vec2 drop = kBinDrop + Vec2{miss, 0};
    h.TouchBegin(0, kCentre);
    h.Step();
    for (int i = 1; i <= 8; ++i) {
      h.TouchMove(0, kCentre + (drop - kCentre) * (i / 8.0f));
      h.Step();
    }
    h.StepSeconds(0.15f);
    EXPECT_TRUE(e.editor->DeleteZone->gameObject().activeSelf());
    const gz::Color shown = e.editor->DeleteZone->gameObject().GetComponent<gz::UiImage>()->color;
    EXPECT_EQ(shown, miss == 0 ? gz::Color::Red() : gz::Color::White());
    h.TouchEnd(0, drop);
    h.Step();
    EXPECT_EQ(static_cast<bool>(s), miss != 0);
    EXPECT_TRUE(kept);
    EXPECT_EQ(e.Playing(&SoundManager::RemoveStickerEmitter), miss == 0);
    EXPECT_FALSE(e.editor->DeleteZone->gameObject().activeSelf());
  }
}

TEST(StickerBin, ClearingRemovesPlacedStickersButNeverTheTemplate) {
  Editor e;
  e.Open();
  const gz::Ref<gz::GameObject> a(e.Place(0).gameObject());
  const gz::Ref<gz::GameObject> b(e.Place(5).gameObject());
  e.w.manager->ClearStickers();
  e.h().Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  ASSERT_TRUE(e.editor->StickerTemplate);
  EXPECT_GE(e.h().log().Count("Delete"), 2);
  e.Place(2);  // the template still makes stickers
  EXPECT_EQ(e.editor->CanvasParent->transform().children().size(), 1u);
  // Leaving the editor with its cancel button takes the rest away too.
  const gz::Ref<gz::GameObject> c(e.Place(3).gameObject());
  e.w.manager->CancelBtn->GetComponent<gz::Button>()->Press();
  e.h().Step();
  EXPECT_FALSE(e.w.manager->EditScreenshotPanel->activeSelf());
  EXPECT_FALSE(c);
  EXPECT_TRUE(e.editor->CanvasParent->transform().children().empty());
  EXPECT_TRUE(e.editor->StickerTemplate);
}

TEST(StickerGestures, OutsideTheEditorATouchPlaysNoStickerSound) {
  Editor e;
  e.Open();
  e.Place(0);
  e.w.manager->EditScreenshotPanel->SetActive(false);
  e.h().Step();
  e.h().Tap({360, 700});
  EXPECT_FALSE(e.Playing(&SoundManager::StickerPutEmitter));
}

}  // namespace
}  // namespace grimzel::test
