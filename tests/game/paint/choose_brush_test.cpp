// The makeup tools on the workshop's real makeup UI: brush sizes, colours and pots, the sponge,
// erase-all, and the lamp with its close button.

#include "game/paint/choose_brush.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/paint/mouse_painter.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/game/workshop/workshop_fixture.h"

namespace grimzel::test {
namespace {

using gz::Color;
using gz::Vec2;

// Works the tools through button clicks, direct calls and simulated touches, then reads the result
// from painted pixels and public state. SetUp puts a paintable square on layer 10, steps the world
// once and only then fetches the brush and the painter, so a test begins with the opening brush
// still pending. The tests that paint or change brushes first step 0.6 s to get past it. Stroke
// sends a finger through the harness as touch input, and At casts a ray through a screen point to
// find the pixel it left. The lamp tests need no canvas: they press buttons and follow AlphaLight
// on the navigation object frame by frame.
class MakeupTools : public ::testing::Test {
 public:
  void SetUp() override {
    // A paintable square in front of the fixture's head, on the paint layer.
    gz::GameObject& square = w.face.h.world().activeScene()->CreateObject("PaintSquare");
    // Must match the 1u << 10 mask in At: on another layer the ray would pass the square by and
    // every probe would read as clear.
    square.SetLayer(10);
    square.transform().SetPosition({0, 0, 1.0f});
    auto mesh = gz::CreateQuadMesh({.size = {4, 4}});
    mesh->RecalculateBounds();
    square.AddComponent<gz::MeshRenderer>(mesh, std::make_shared<gz::Material>(gz::ShaderKind::Unlit));
    square.AddComponent<gz::MeshCollider>(mesh);
    canvas = &square.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 256, .height = 256});
    // The brush sounds the workshop fixture leaves out.
    for (gz::Ref<gz::SoundEventEmitter> SoundManager::*slot :
         {&SoundManager::SmallBrushEmitter, &SoundManager::MediumBrushEmitter, &SoundManager::BigBrushEmitter})
      w.face.sound->*slot = &w.face.h.world().activeScene()->CreateObject("BrushSound").AddComponent<gz::SoundEventEmitter>(
          gz::SoundEventEmitterDef{.event = kClickEvent});
    // The square and the emitters exist before this step, and the opening brush is still pending
    // after it, which the first test checks.
    w.face.h.Step();
    brush = w.manager->BrushManager.Get();
    painter = w.manager->PainterManager.Get();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(painter, nullptr);
  }

  // Invokes the click handler directly, with no touch sent, so neither the button's place on
  // screen nor anything covering it matters. The effects that happen inside the click can be
  // checked at once; timed ones still need steps.
  void Press(const std::string& object) {
    gz::GameObject* g = w.face.h.world().Find(object);
    ASSERT_NE(g, nullptr) << object;
    g->GetComponent<gz::Button>()->onClick.Invoke();
  }
  // The colour completes an object name, "Red" giving "PotRed", and has to name an existing pot
  // because the lookup is used unchecked.
  gz::Animator& Pot(const std::string& colour) {
    return *w.face.h.world().Find("Pot" + colour)->GetComponent<gz::Animator>();
  }
  // Takes frames + 2 steps: one for the press, one for each move and one for the release. The
  // distance divided by frames sets the finger's speed, which decides how far apart its positions
  // fall: 200 to 520 in 32 frames is 10 px a frame. The cast keeps the fraction from being an
  // integer division, which would hold the finger at the start until the last move.
  void Stroke(Vec2 from, Vec2 to, int frames = 8) {
    w.face.h.TouchBegin(0, from);
    w.face.h.Step();
    for (int i = 1; i <= frames; ++i) {
      w.face.h.TouchMove(0, Vec2::Lerp(from, to, static_cast<float>(i) / frames));
      w.face.h.Step();
    }
    w.face.h.TouchEnd(0, to);
    w.face.h.Step();
  }
  // Returns clear when the ray misses or meets another object first, so a badly placed probe fails
  // a colour check instead of reading the wrong surface. The texture coordinate is scaled to the
  // canvas: 0.5 across 256 pixels is column 128.
  Color At(Vec2 screen) {
    const auto hit = gz::Physics::Raycast(w.face.h.world(), w.face.camera->ScreenPointToRay({screen.x, screen.y, 0}),
                                          gz::kInfiniteDistance, 1u << 10);
    if (!hit || hit->gameObject != &canvas->gameObject()) return Color::Clear();
    const gz::Image& px = canvas->canvas().Pixels();
    return px.GetPixel(static_cast<int>(hit->textureCoord.x * px.Width()),
                       static_cast<int>(hit->textureCoord.y * px.Height()));
  }
  int EraserFlag() { return canvas->canvasMaterial()->GetInt("_isEraser"); }

  Workshop w;
  gz::Paintable* canvas = nullptr;
  ChooseBrush* brush = nullptr;
  MousePainter* painter = nullptr;
};

// The colour is in place from the start, but the brush is not: "mid" waits in BrushWhenSwipe while
// ActualBrush is still "NoBrush". The 0.6 s step runs just past the half second after which it is
// taken up.
TEST_F(MakeupTools, TheSceneStartsInRedAndTakesTheMiddleBrushHalfASecondLater) {
  EXPECT_EQ(painter->brush.color, brush->Red);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "mid");
  EXPECT_TRUE(brush->initialising());
  w.face.h.StepSeconds(0.6f);
  EXPECT_EQ(brush->ActualBrush, "mid");
  EXPECT_FLOAT_EQ(painter->brush.scale, 0.02f);
  EXPECT_FLOAT_EQ(painter->F_DistancePoints, 30.0f);
  EXPECT_FALSE(brush->initialising());
  EXPECT_TRUE(Pot("Red").IsInState(0, "Open"));
  EXPECT_EQ(brush->paintCanvases().size(), 1u);
  EXPECT_FALSE(w.face.h.log().HasLevel(gz::LogLevel::Error));
}

TEST_F(MakeupTools, EachBrushSizeSetsItsScaleSpacingEffectAndAnimation) {
  w.face.h.StepSeconds(0.6f);
  struct Case {
    const char* name;
    float scale, spacing;
    gz::Ref<gz::GameObject> ChooseBrush::*effect;
    const char* state;
  };
  // The order matters: "mid" is already held when the loop starts, so putting it first would pass
  // even if SetBrush did nothing. Here each case changes the brush.
  const Case cases[] = {{"big", 0.03f, 40, &ChooseBrush::Effect_BigBrush, "BigBrush"},
                        {"small", 0.01f, 20, &ChooseBrush::Effect_SmallBrush, "SmallBrush"},
                        {"mid", 0.02f, 30, &ChooseBrush::Effect_MidBrush, "MiddleBrush"}};
  for (const Case& c : cases) {
    brush->SetBrush(c.name);
    w.face.h.StepSeconds(0.2f);
    EXPECT_EQ(brush->ActualBrush, c.name);
    EXPECT_FLOAT_EQ(painter->brush.scale, c.scale) << c.name;
    EXPECT_FLOAT_EQ(painter->F_DistancePoints, c.spacing) << c.name;
    // Goes through all three effects, so one left on by the previous brush fails as surely as the
    // right one staying off.
    for (auto e : {&ChooseBrush::Effect_BigBrush, &ChooseBrush::Effect_MidBrush, &ChooseBrush::Effect_SmallBrush})
      EXPECT_EQ((brush->*e)->activeSelf(), e == c.effect) << c.name;
    EXPECT_TRUE(brush->Animator_Brushes->IsInState(0, c.state)) << c.name;
  }
}

TEST_F(MakeupTools, APotGivesItsColourAndOnlyOnePotStaysOpen) {
  w.face.h.StepSeconds(0.6f);
  Press("PotGreen");
  w.face.h.StepSeconds(0.5f);
  EXPECT_EQ(brush->PreviousColor, brush->Green);
  EXPECT_EQ(painter->brush.color, brush->Green);
  EXPECT_EQ(brush->Effect_Material->GetColor("_TintColor"), brush->Green);
  EXPECT_TRUE(Pot("Green").IsInState(0, "Open"));
  // Red was the open pot, so this shows that opening green also closed it. The state name is
  // matched as text and has to keep this spelling.
  EXPECT_TRUE(Pot("Red").IsInState(0, "iddleClose"));
  EXPECT_EQ(brush->LastAnimator.Get(), &Pot("Green"));
  // The open pot again: no close, no reopen, but its splash starts over.
  brush->Effect_PaintExplosion->SetActive(false);
  // The splash was switched off by hand just above, so finding it active afterwards can only come
  // from this second press.
  Press("PotGreen");
  w.face.h.Step();
  EXPECT_TRUE(Pot("Green").IsInState(0, "Open"));
  EXPECT_TRUE(brush->Effect_PaintExplosion->activeSelf());
  // Its splash sits just over the pot, within the pot's own height.
  const std::array<gz::Vec3, 4> pot = gz::RectTransform::Of(Pot("Green").gameObject())->GetWorldCorners();
  // With the pot's lower edge at 0 and its upper edge at 2, the splash must lie between 1, the
  // middle, and 3, half a height above the top.
  const float splash_y = brush->Effect_PaintExplosion->transform().position().y;
  EXPECT_GT(splash_y, 0.5f * (pot[0].y + pot[1].y));
  EXPECT_LT(splash_y, pot[1].y + 0.5f * (pot[1].y - pot[0].y));
  // What the brush paints is the pot's colour.
  Stroke({250, 640}, {450, 640});
  // The stroke moves 25 px a frame, so its fourth move lands exactly on x 350 and the probe does
  // not depend on gap filling.
  EXPECT_EQ(At({350, 640}), brush->Green);
}

TEST_F(MakeupTools, TheSpongeErasesOnlyWhereItGoesAndAColourPutsItDown) {
  w.face.h.StepSeconds(0.6f);
  brush->SetBrush("small");
  // 10 px a frame, under the small brush's spacing: one stamp a frame, every 10 px.
  Stroke({200, 640}, {520, 640}, 32);
  // Both probes must be red before the sponge is used. It then travels from x 400 to 540, so 450
  // is erased while 300, outside its path, has to keep its paint.
  ASSERT_EQ(At({300, 640}), brush->Red);
  ASSERT_EQ(At({450, 640}), brush->Red);
  Press("MakeupSponge");
  EXPECT_TRUE(brush->SpongeEnabled);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "small");
  EXPECT_EQ(EraserFlag(), 1);
  EXPECT_FLOAT_EQ(painter->F_DistancePoints, 40.0f);
  EXPECT_FLOAT_EQ(painter->brush.scale, 0.01f);  // the sponge keeps the size
  Stroke({400, 640}, {540, 640}, 14);
  EXPECT_EQ(At({300, 640}), brush->Red);
  // Compares with the corner of the initial picture, which works as long as that picture is one
  // even colour.
  EXPECT_EQ(At({450, 640}), canvas->canvas().InitialPicture().GetPixel(0, 0));

  brush->SetColor(brush->PreviousColor);  // the colour in use: not recoloured, still puts the sponge down
  EXPECT_FALSE(brush->SpongeEnabled);
  EXPECT_EQ(EraserFlag(), 0);
  EXPECT_EQ(brush->ActualBrush, "small");
  EXPECT_FALSE(brush->Effect_Sponge->activeSelf());
  EXPECT_FLOAT_EQ(painter->F_DistancePoints, 20.0f);
}

// The first call puts "mid" aside in BrushWhenSwipe and leaves "NoBrush" in hand; the second puts
// that "NoBrush" aside in its place. Choosing a colour then has no brush to give back and falls to
// the middle one.
TEST_F(MakeupTools, ASpongeWithNoBrushHeldGivesTheMiddleBrushBack) {
  w.face.h.StepSeconds(0.6f);
  brush->SetEraser();
  brush->SetEraser();  // twice: still one sponge, handing back no brush
  EXPECT_EQ(brush->BrushWhenSwipe, "NoBrush");
  brush->SetBlueColor();
  EXPECT_EQ(brush->ActualBrush, "mid");
  EXPECT_EQ(painter->brush.color, brush->Blue);
}

TEST_F(MakeupTools, EraseAllLeavesEveryCanvasClean) {
  w.face.h.StepSeconds(0.6f);
  Stroke({200, 600}, {500, 700});
  // Without this check a stroke that painted nothing would let the comparison after the erase
  // pass.
  ASSERT_NE(canvas->canvas().Pixels(), canvas->canvas().InitialPicture());
  Press("MakeupEraseAll");
  EXPECT_EQ(canvas->canvas().Pixels(), canvas->canvas().InitialPicture());
}

TEST_F(MakeupTools, TheLampFlashesSettlesAndFades) {
  MenusAnimationsManager& nav = *w.nav;
  auto tint = [&] { return nav.LightMaterial->GetColor("_TintColor"); };
  Press("MakeupLamp");
  EXPECT_TRUE(w.face.h.world().Find("CloseLampButton"));
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    w.face.h.Step();
    peak = std::max(peak, nav.AlphaLight);
  }
  // AlphaLight is read once a frame, so the highest reading can fall a little short of the 0.5
  // flash; hence the tolerance. The settled 0.2 is a resting value and is compared closely.
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(nav.AlphaLight, 0.2f);
  EXPECT_EQ(tint(), Color(1, 1, 1, 0.2f));

  // Off 0.2 s after on: it never reaches the flash, nor settles, and fades to nothing.
  Press("CloseLampButton");
  w.face.h.StepSeconds(0.6f);
  ASSERT_FLOAT_EQ(nav.AlphaLight, 0.0f);
  Press("MakeupLamp");
  w.face.h.StepSeconds(0.2f);
  Press("CloseLampButton");
  peak = 0;
  for (int i = 0; i < 60; ++i) {
    w.face.h.Step();
    peak = std::max(peak, nav.AlphaLight);
  }
  EXPECT_LT(peak, 0.5f);
  EXPECT_EQ(nav.AlphaLight, 0.0f);
  EXPECT_EQ(tint(), Color(1, 1, 1, 0));

  // On during a fade: it rises from where the fade got to.
  Press("MakeupLamp");
  w.face.h.StepSeconds(1.0f);
  Press("CloseLampButton");
  w.face.h.StepSeconds(0.15f);
  const float faded = nav.AlphaLight;
  // The fade must still be under way here. Had it reached zero, a lamp restarting from nothing
  // would also satisfy the last check.
  ASSERT_GT(faded, 0.02f);
  Press("MakeupLamp");
  w.face.h.Step();
  EXPECT_GE(nav.AlphaLight, faded);
}

TEST_F(MakeupTools, ClosingMakeupWithTheLampLitPressesTheCloseLampButton) {
  Press("MakeupLamp");
  w.face.h.StepSeconds(1.0f);
  // Fetched while the lamp is lit, because the pointer is needed after the button has been hidden.
  gz::GameObject* close = w.face.h.world().Find("CloseLampButton");
  ASSERT_NE(close, nullptr);
  w.nav->NextWorkshop();
  w.Settle();
  EXPECT_EQ(w.nav->AlphaLight, 0.0f);
  EXPECT_FALSE(close->activeSelf());
}

TEST_F(MakeupTools, AFingerThatLandsOnTheUiPaintsNothingUntilItLifts) {
  w.face.h.StepSeconds(0.6f);
  // A card over the middle of the square, as a tray or a button would be.
  gz::GameObject& card = w.face.h.world().activeScene()->CreateObject("Card", w.face.h.world().Find("Canvas"));
  card.SetLayer(w.face.h.world().Find("Canvas")->layer());
  auto& rt = card.AddComponent<gz::RectTransform>();
  rt.SetSizeDelta({200, 200});
  card.AddComponent<gz::UiImage>().raycastTarget = true;
  // Gives the card a frame in the world before the finger lands on it.
  w.face.h.Step();
  // Held as an Image of its own: a reference would follow the canvas and make both comparisons
  // below meaningless.
  const gz::Image clean = canvas->canvas().Pixels();
  Stroke({360, 640}, {460, 640});  // from the card onto the square
  EXPECT_EQ(canvas->canvas().Pixels(), clean);
  // Starts where the previous stroke ended, which shows that this spot takes paint and that the
  // first stroke was refused for where it began.
  Stroke({460, 640}, {500, 700});  // a stroke that starts on the square paints
  EXPECT_NE(canvas->canvas().Pixels(), clean);
}

}  // namespace
}  // namespace grimzel::test
