// Label render: canvases drawn by the scene renderer over the 3D scene — images, raw images,
// sliced rounded panels, text with emoji — the immediate-mode window, and how few draw calls a
// screen of UI costs.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/render/scene/render_fixture.h"

namespace gz::test {
namespace {

constexpr int kUiLayer = 5;

class UiRender : public RenderFixture {
 protected:
  // A canvas in the screen's own pixels (scale 1): through a UI camera that sees only the UI
  // layer and draws after the main camera, or (no camera) straight in pixels.
  static GameObject& AddCanvas(Scene& s, bool through_camera) {
    Camera* ui_camera = nullptr;
    if (through_camera)
      ui_camera = &AddCamera(s, {.orthographic = true, .depth = 1, .cullingMask = LayerBit(kUiLayer),
                                 .clearFlags = CameraClear::DepthOnly},
                             {0, 0, -50}, "UICamera");
    GameObject& g = s.CreateObject("Canvas");
    g.SetLayer(kUiLayer);
    g.AddComponent<RectTransform>();
    g.AddComponent<Canvas>(CanvasDef{.worldCamera = ui_camera, .planeDistance = 10,
                                     .scaler = {.mode = CanvasScaleMode::ConstantPixelSize}});
    return g;
  }
  // An element whose bottom-left corner is `at`, in pixels from the screen's bottom-left.
  static GameObject& AddRect(Scene& s, GameObject& parent, std::string name, Vec2 at, Vec2 size) {
    GameObject& g = s.CreateObject(std::move(name), &parent);
    g.SetLayer(kUiLayer);
    auto& rt = g.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return g;
  }
  static std::shared_ptr<Sprite> Solid(Color c, int size = 4) {
    return Sprite::Create(std::make_shared<Texture2D>(Image(size, size, PixelFormat::RGBA8, c)));
  }
  // Pixels in `r` (bottom-left origin) for which `pred` holds.
  static int Count(const Image& frame, PixelRect r, const std::function<bool(Color)>& pred) {
    int n = 0;
    for (int y = r.y; y < r.Top(); ++y)
      for (int x = r.x; x < r.Right(); ++x) n += pred(frame.GetPixel(x, y));
    return n;
  }
};

TEST_F(UiRender, UiIsDrawnOnTopOfTheSceneInBothKindsOfCanvas) {
  for (bool through_camera : {true, false}) {
    SCOPED_TRACE(through_camera ? "through a UI camera" : "in pixels");
    if (!through_camera) SetUp();  // a fresh world for the second kind
    harness().Build([&](Scene& s) {
      AddCamera(s);
      AddSphere(s, "Head", Unlit(Color::Red()), {0, 0, 0}, 0.5f);
      GameObject& canvas = AddCanvas(s, through_camera);
      AddRect(s, canvas, "Plain", {60, 100}, {40, 40}).AddComponent<UiImage>().color = Color(0.2f, 0.6f, 0.9f);
      AddRect(s, canvas, "Sprite", {10, 10}, {30, 20}).AddComponent<UiImage>(Solid(Color::Green())).color =
          Color(1, 1, 1, 0.5f);
    });
    const Image frame = StepAndRead();
    EXPECT_TRUE(Near(frame.GetPixel(80, 120), Color(0.2f, 0.6f, 0.9f))) << "over the head";
    EXPECT_TRUE(Near(frame.GetPixel(55, 120), Color::Red())) << "the head beside it";
    EXPECT_TRUE(Near(frame.GetPixel(25, 20), Color(0, 0.5f, 0))) << "half-transparent green over black";
    EXPECT_TRUE(Near(frame.GetPixel(45, 20), Color::Black()));
    if (through_camera) TearDown();
  }
}

TEST_F(UiRender, RawImageShowsItsUvRectangleAndSlicedPanelsKeepTheirRoundedCorners) {
  // A 2 × 2 picture: the raw image shows its right column only.
  Image quads(2, 2, PixelFormat::RGBA8);
  quads.SetPixel(0, 0, Color::Red());
  quads.SetPixel(1, 0, Color::Green());
  quads.SetPixel(0, 1, Color::Blue());
  quads.SetPixel(1, 1, Color::White());
  auto tex = std::make_shared<Texture2D>(quads);
  tex->SetFilterMode(FilterMode::Point);
  // A round disc 16 pixels across: sliced with 8-pixel borders, a wide panel keeps round ends.
  Image disc(16, 16, PixelFormat::RGBA8);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      disc.SetPixel(x, y, std::hypot(x - 7.5f, y - 7.5f) < 8.0f ? Color::White() : Color::Clear());
  harness().Build([&](Scene& s) {
    AddCamera(s);
    GameObject& canvas = AddCanvas(s, true);
    auto& raw = AddRect(s, canvas, "Raw", {10, 150}, {40, 40}).AddComponent<RawImage>(tex);
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    auto& panel = AddRect(s, canvas, "Panel", {10, 40}, {140, 40}).AddComponent<UiImage>(Sprite::Create(
        std::make_shared<Texture2D>(disc)));
    panel.type = ImageType::Sliced;
    panel.sliceBorder = {8, 8, 8, 8};
    panel.pixelsPerUnitMultiplier = 0.5f;  // borders of 16 canvas units
    panel.color = Color(1, 0.5f, 0);
  });
  const Image frame = StepAndRead();
  EXPECT_TRUE(Near(frame.GetPixel(30, 160), Color::Green()));
  EXPECT_TRUE(Near(frame.GetPixel(30, 180), Color::White()));
  EXPECT_TRUE(Near(frame.GetPixel(80, 60), Color(1, 0.5f, 0))) << "the stretched middle";
  EXPECT_TRUE(Near(frame.GetPixel(20, 60), Color(1, 0.5f, 0))) << "inside the left end";
  EXPECT_TRUE(Near(frame.GetPixel(11, 41), Color::Black())) << "outside the rounded corner";
  EXPECT_TRUE(Near(frame.GetPixel(148, 78), Color::Black()));
}

TEST_F(UiRender, LabelsDrawInkWhereTheyStandAndEmojiInColour) {
  harness().Build([&](Scene& s) {
    AddCamera(s, {.backgroundColor = Color::White()});
    GameObject& canvas = AddCanvas(s, true);
    auto& text = AddRect(s, canvas, "Label", {10, 100}, {140, 50}).AddComponent<Text>("Fran\xC3\xA7" "ais \xF0\x9F\x98\x80");
    text.fontSize = 24;
    text.alignment = TextAnchor::MiddleLeft;
    text.color = Color(0.1f, 0.1f, 0.6f);
  });
  const Image frame = StepAndRead();
  const PixelRect label{10, 100, 140, 50};
  const int ink = Count(frame, label, [](Color c) { return c.b > c.r + 0.25f; });
  const int yellow = Count(frame, label, [](Color c) { return c.r > 0.6f && c.g > 0.45f && c.b < 0.35f; });
  const int outside = Count(frame, {0, 0, kWidth, 95}, [](Color c) { return c != Color::White(); }) +
                      Count(frame, {0, 155, kWidth, kHeight - 155}, [](Color c) { return c != Color::White(); });
  EXPECT_GT(ink, 150);
  EXPECT_GT(yellow, 40) << "the smiling face keeps its own colours";
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRender, AScreenOfFortyElementsCostsFewerThanTenDrawCalls) {
  // Panels with four pictures, emoji icons and labels, interleaved as a real screen is.
  harness().Build([&](Scene& s) {
    AddCamera(s);
    GameObject& canvas = AddCanvas(s, true);
    const std::shared_ptr<Sprite> pictures[] = {Solid(Color::Red()), Solid(Color::Green()), Solid(Color::Blue()),
                                               Sprite::Create(std::make_shared<Texture2D>(RenderEmojiImage(U'\U0001F3A8', 32)))};
    for (int i = 0; i < 20; ++i) {
      const Vec2 at{static_cast<float>(5 + (i % 4) * 38), static_cast<float>(5 + (i / 4) * 45)};
      AddRect(s, canvas, "Tile", at, {34, 40}).AddComponent<UiImage>(pictures[i % 4]);
      AddRect(s, canvas, "Caption", at, {34, 14}).AddComponent<Text>(std::to_string(i)).fontSize = 12;
    }
  });
  StepAndRead();
  EXPECT_LT(stats().ui_draw_calls, 10);
  EXPECT_EQ(stats().ui_draw_calls, 1) << "five textures (four pictures and the glyph atlas) fit one batch";

  // A still screen: no text laid out again, nothing sent again.
  const int64_t layouts = renderer().textLayoutsMade();
  StepAndRead();
  EXPECT_EQ(renderer().textLayoutsMade(), layouts);
  EXPECT_EQ(stats().vertex_upload_bytes + stats().texture_upload_bytes, 0);
  EXPECT_EQ(stats().ui_draw_calls, 1);
}

TEST_F(UiRender, EachPictureOfABatchShowsWhateverNumberOfTexturesTheBatchHolds) {
  // One, three and eight pictures side by side: batches of one texture, up to four and up to eight
  // are drawn by programs with as many texture slots, and each quad must still show its own.
  const Color colours[] = {Color::Red(),          Color::Green(),         Color::Blue(),
                           Color(1, 1, 0),        Color(0, 1, 1),         Color(1, 0, 1),
                           Color(0.5f, 0.5f, 0.5f), Color(1, 0.5f, 0)};
  for (int pictures : {1, 3, 8}) {
    SCOPED_TRACE(std::to_string(pictures) + " pictures");
    SetUp();
    harness().Build([&](Scene& s) {
      AddCamera(s);
      GameObject& canvas = AddCanvas(s, true);
      for (int i = 0; i < pictures; ++i)
        AddRect(s, canvas, "Tile", {static_cast<float>(4 + i * 18), 100}, {16, 16})
            .AddComponent<UiImage>(Solid(colours[i]));
    });
    const Image frame = StepAndRead();
    EXPECT_EQ(stats().ui_draw_calls, 1);
    for (int i = 0; i < pictures; ++i) EXPECT_TRUE(Near(frame.GetPixel(12 + i * 18, 108), colours[i])) << i;
    TearDown();
  }
  SetUp();  // for the fixture's own TearDown
}

TEST_F(UiRender, ClearElementsAreNotDrawn) {
  // A faded-out panel and a clear label over the scene change no pixel, so they cost no draw.
  harness().Build([&](Scene& s) {
    AddCamera(s, {.backgroundColor = Color::White()});
    GameObject& canvas = AddCanvas(s, true);
    AddRect(s, canvas, "Panel", {0, 0}, {kWidth, kHeight}).AddComponent<UiImage>(Solid(Color::Black())).color =
        Color(1, 1, 1, 0);
    AddRect(s, canvas, "Label", {10, 100}, {140, 50}).AddComponent<Text>("Hello").color = Color(0, 0, 0, 0);
  });
  const Image frame = StepAndRead();
  EXPECT_EQ(stats().ui_draw_calls, 0);
  EXPECT_EQ(Count(frame, {0, 0, kWidth, kHeight}, [](Color c) { return c != Color::White(); }), 0);
}

// Asks the immediate-mode layer for a window with a label every frame.
class FpsWindow : public Component {
  GZ_COMPONENT(FpsWindow)
 public:
  void Update() override {
    ImmediateGui& gui = ImmediateGui::Of(world());
    gui.windowColor = Color(0.9f, 0.9f, 0.1f, 1);
    gui.Window(0, {10, 10, 100, 40}, [&](int) { gui.Label({0, 0, 100, 40}, "60 FPS", {.fontSize = 20}); });
  }
};

TEST_F(UiRender, TheImmediateModeWindowIsDrawnOverEverything) {
  harness().Build([&](Scene& s) {
    AddCamera(s, {.backgroundColor = Color::Blue()});
    GameObject& canvas = AddCanvas(s, false);
    AddRect(s, canvas, "Cover", {0, 0}, {kWidth, kHeight}).AddComponent<UiImage>().color = Color::Red();
    s.CreateObject("Fps").AddComponent<FpsWindow>();
  });
  // The layer learns the screen's height in its first frame.
  const Image frame = StepAndRead(2);
  // GUI points run from the top-left: the window's rectangle is y 10–50 from the top.
  const PixelRect window{10, kHeight - 50, 100, 40};
  EXPECT_TRUE(Near(frame.GetPixel(12, kHeight - 48), Color(0.9f, 0.9f, 0.1f)));
  EXPECT_GT(Count(frame, window, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 30) << "the label";
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), Color::Red()));
}

}  // namespace
}  // namespace gz::test
