// The editor's text label: typing, colour, its gestures, the delete box and the bin, and the
// way home.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/on_screen_keyboard.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/game/editor/editor_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

// Each test gets a fresh editor that is already open, with the label empty and in the middle of
// the screen.
class Label : public ::testing::Test {
 protected:
  void SetUp() override { e.Open(); }
  // The child taps the pencil and types.
  void Write(const std::string& text) {
    // The steps in between matter: the field needs a frame to take the focus before the letters
    // arrive, and Return needs one to end the typing. Return is released again so that it is not
    // still held in the next gesture.
    t().EditText();
    e.h().Step();
    e.h().Type(text);
    e.h().Step();
    e.h().KeyDown(gz::Key::Return);
    e.h().Step();
    e.h().KeyUp(gz::Key::Return);
    e.h().Step();
  }
  TextOnScreenshot& t() { return *e.label; }
  gz::RectTransform& rect() { return *t().CurrentSticker; }
  gz::Text& shown() { return *t().BtnTxt->GetComponent<gz::Text>(); }
  // The finger starts at the screen's centre, so it takes hold of whatever lies there; a label
  // that was moved away earlier is not picked up. The last of the equal moves lands exactly on the
  // target, and the finger rests there before the release.
  void DragTo(Vec2 to, int frames = 8) {
    gz::test::Harness& h = e.h();
    h.TouchBegin(0, kCentre);
    h.Step();
    for (int i = 1; i <= frames; ++i) {
      h.TouchMove(0, kCentre + (to - kCentre) * (static_cast<float>(i) / frames));
      h.Step();
    }
    h.StepSeconds(0.15f);
    h.TouchEnd(0, to);
    h.Step();
  }
  Editor e;
};

TEST_F(Label, TypingGoesThroughTheFieldWithTheOnScreenKeyboardAndTheLabelShowsIt) {
  t().EditText();
  e.h().Step();
  EXPECT_TRUE(t().inputField->isFocused());
  EXPECT_TRUE(gz::IsOnScreenKeyboardOpen());
  e.h().Type("Hi Mum");
  e.h().Step();
  EXPECT_EQ(t().inputField->text(), "Hi Mum");
  EXPECT_EQ(shown().text, "Hi Mum");
  // An "a" typed into the label is a letter, not the key that empties it.
  e.h().KeyDown(gz::Key::A);
  // The key press and the letter come in the same frame, as they do when typing, so the shortcut
  // has to look at whether the field is being edited.
  e.h().Type("a");
  e.h().Step();
  e.h().KeyUp(gz::Key::A);
  EXPECT_EQ(t().inputField->text(), "Hi Muma");
  e.h().KeyDown(gz::Key::Return);
  e.h().Step();
  e.h().KeyUp(gz::Key::Return);
  e.h().Step();
  EXPECT_FALSE(gz::IsOnScreenKeyboardOpen());
  e.h().KeyDown(gz::Key::A);  // not typing now: the A key empties it
  e.h().Step();
  EXPECT_EQ(t().inputField->text(), "");
}

TEST_F(Label, AColourSwatchColoursTheText) {
  Write("Bramko");
  // The panel's tray first, then its eight swatches.
  const auto images = t().ColorPanel->GetComponentsInChildren<gz::UiImage>(true);
  ASSERT_EQ(images.size(), 9u);
  // Index 0 is the tray, so index 7 is the seventh swatch.
  gz::GameObject* swatch = &images[7]->gameObject();
  t().ChangeTextColor(swatch->GetComponent<gz::UiImage>());
  EXPECT_EQ(shown().color, swatch->GetComponent<gz::UiImage>()->color);
  EXPECT_EQ(t().ActualTextColor, shown().color);
  EXPECT_TRUE(e.Playing(&SoundManager::TextColorEmitter));
}

TEST_F(Label, ALabelWithTextIsDraggedAndShowsItsColoursButAnEmptyOneTakesNoGesture) {
  // The label has no text yet, so the same drag that moves it further down must leave it in place
  // here.
  DragTo({360, 400});
  EXPECT_EQ(rect().anchoredPosition(), Vec2(0, 0));
  EXPECT_FALSE(t().StickerClicked);

  Write("Hello");
  DragTo({360, 400});
  // The target is 240 px below the centre, which at 2/3 px per unit is -360 units.
  EXPECT_NEAR(rect().anchoredPosition().y, Editor::Local({360, 400}).y, 1e-3f);
  EXPECT_TRUE(t().StickerClicked);
  e.h().Step();
  EXPECT_TRUE(t().ColorPanel->activeSelf());
  EXPECT_EQ(t().inputField->text(), "Hello");  // a drag is not typing
}

// Each round spreads the fingers from 120 to 360 px, a factor of three. The second starts from the
// scale the first left, so the result is 3 x 3 = 9; a pinch that began again from 1 would end at
// 3.
TEST_F(Label, TwoFingersScaleAndTurnTheLabelWithoutLimitsAndTheNextPinchStartsFromThere) {
  Write("Hello");
  gz::test::Harness& h = e.h();
  for (int round = 0; round < 2; ++round) {
    h.TouchBegin(0, {300, 640});
    h.Step();
    h.TouchBegin(1, {420, 640});
    h.Step();
    h.TouchMove(0, {60, 640});  // 360 px: three times
    h.Step();
    h.TouchEnd(0, {60, 640});
    h.TouchEnd(1, {420, 640});
    h.Step();
  }
  EXPECT_NEAR(rect().localScale().x, 9, 1e-3f);
  // A quarter turn about the second finger.
  h.TouchBegin(0, {300, 640});
  h.Step();
  h.TouchBegin(1, {420, 640});
  h.Step();
  // Seen from the second finger, the first goes from the left to straight below, a quarter turn
  // anticlockwise, hence +90 degrees.
  h.TouchMove(0, {420, 520});
  h.Step();
  EXPECT_NEAR(rect().localEulerAngles().z, 90, 0.05f);
  h.TouchEnd(0, {420, 520});
  h.TouchEnd(1, {420, 640});
  h.Step();
}

struct Drop {
  const char* what;
  Vec2 at;
  bool cleared;
};

// The second point is about 171 px from (360, 1080), outside the 160 px in which a sticker is
// binned, so it tests the top box by itself. The scale of 2 makes the return to 1 visible.
TEST_F(Label, ALabelDroppedOnTheBinOrInTheTopBoxIsClearedAndGoesHome) {
  const Drop drops[] = {
      {"on the bin", {360, 1180}, true},
      {"in the top box beside the bin", {300, 1240}, true},
      {"just below the box, away from the bin", {200, 1100}, false},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.what);
    Write("Hello");
    rect().SetLocalScale({2, 2, 1});
    DragTo(d.at);
    EXPECT_EQ(t().inputField->text().empty(), d.cleared);
    if (d.cleared) {
      EXPECT_EQ(rect().transform().localPosition(), Vec3(0, 0, 0));
      EXPECT_EQ(rect().localScale(), Vec3(1, 1, 1));
    }
    // Brings the label home after the drop that did not clear it too, since the next round's drag
    // starts from the centre.
    t().DeleteText();
    e.h().Step();
    EXPECT_EQ(t().inputField->text(), "");
    EXPECT_EQ(rect().transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(t().StickerClicked);
  }
}

TEST_F(Label, TheBinTakesOnlyWhatTheFingerHolds) {
  Write("Hello");
  // With the label out of the way, the centre is free for the sticker, and the next drag picks up
  // the sticker alone.
  DragTo({360, 400});  // the label out of the middle
  const gz::Ref<gz::GameObject> sticker(e.Place(0).gameObject());
  DragTo(kBinDrop);  // the sticker into the bin
  EXPECT_FALSE(sticker);
  EXPECT_EQ(t().inputField->text(), "Hello");

  const gz::Ref<gz::GameObject> other(e.Place(1).gameObject());
  // At scale 5 the sticker is about 267 px wide, so it reaches from x = 67 to 333 and stays clear
  // of the finger's path along x = 360.
  other->GetComponent<gz::RectTransform>()->SetAnchoredPosition(Editor::Local({200, 900}));
  e.h().Step();
  e.h().TouchBegin(0, {360, 400});  // the label, into the bin
  e.h().Step();
  for (int i = 1; i <= 8; ++i) {
    e.h().TouchMove(0, Vec2{360, 400} + (Vec2{360, 1180} - Vec2{360, 400}) * (i / 8.0f));
    e.h().Step();
  }
  e.h().TouchEnd(0, {360, 1180});
  e.h().Step();
  EXPECT_EQ(t().inputField->text(), "");
  EXPECT_TRUE(other);
}

}  // namespace
}  // namespace grimzel::test
