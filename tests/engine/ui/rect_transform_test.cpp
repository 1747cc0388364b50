#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_utility.h"
#include "tests/engine/ui/ui_scene.h"

namespace gz {
namespace {

using test::RectDef;
using test::UiCameraKind;
using test::UiScene;

void ExpectNear(Vec2 a, Vec2 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
}

// ---- Screen points into a rectangle's own space -------------------------------------------------

struct ConversionCase {
  const char* name;
  RectDef rect;
  float push_toward_camera;  // fraction of the canvas distance the element is moved forward
  Vec2 screen;
  Vec2 local_flat;         // pixels and orthographic camera
  Vec2 local_perspective;  // perspective camera
};

// The canvas fills the screen exactly, so with a flat view a screen pixel is a canvas unit and
// only anchors and pivots decide where the local origin is. Pushing an element halfway towards a
// perspective camera halves what a screen offset covers on it.
const ConversionCase kConversions[] = {
    {"centre", {}, 0, {540, 960}, {0, 0}, {0, 0}},
    {"offset from centre", {}, 0, {640, 1010}, {100, 50}, {100, 50}},
    {"stretched, pivot bottom-left",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 0}, .size = {0, 0}},
     0,
     {540, 960},
     {540, 960},
     {540, 960}},
    {"stretched, pivot top-right",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {0, 0}},
     0,
     {540, 960},
     {-540, -960},
     {-540, -960}},
    {"top-right corner, inset",
     {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-20, -20}},
     0,
     {1080, 1920},
     {20, 20},
     {20, 20}},
    {"bottom anchor, pivot bottom",
     {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 200}},
     0,
     {500, 0},
     {-40, -200},
     {-40, -200}},
    {"halfway to the camera", {}, 0.5f, {640, 1010}, {100, 50}, {50, 25}},
};

class ScreenToLocal : public ::testing::TestWithParam<UiCameraKind> {};

TEST_P(ScreenToLocal, TableOfPointsRoundTrips) {
  UiScene ui;
  Camera* cam = ui.AddUiCamera(GetParam());
  Canvas& canvas = ui.AddCanvas(cam);
  std::vector<RectTransform*> rects;
  for (const ConversionCase& c : kConversions)
    rects.push_back(&ui.AddRect(canvas.gameObject(), c.name, c.rect));
  ui.h.Step();

  // The canvas plane is planeDistance (10) in front of the camera; one canvas unit is this much
  // world.
  const float unit = canvas.transform().lossyScale().x;
  for (size_t i = 0; i < std::size(kConversions); ++i) {
    const ConversionCase& c = kConversions[i];
    RectTransform& rt = *rects[i];
    if (c.push_toward_camera > 0) {
      const Vec3 p = rt.anchoredPosition3D();
      rt.SetAnchoredPosition3D({p.x, p.y, -c.push_toward_camera * 10.0f / unit});
    }
    const std::string what = std::string(c.name) + " / " + test::UiCameraName(GetParam());
    Vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rt, c.screen, cam, local)) << what;
    ExpectNear(local, GetParam() == UiCameraKind::Perspective ? c.local_perspective : c.local_flat,
               0.02f, what);
    // Back out: the local point seen through the same camera is the screen point we started at.
    const Vec3 world = rt.transform().TransformPoint({local.x, local.y, 0});
    ExpectNear(WorldToScreenPoint(cam, world), c.screen, 0.02f, what + " (round trip)");
    Vec3 world_hit;
    ASSERT_TRUE(ScreenPointToWorldPointInRectangle(rt, c.screen, cam, world_hit));
    EXPECT_LT(Vec3::Distance(world_hit, world), 1e-3f * std::max(1.0f, unit * 1000.0f)) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cameras, ScreenToLocal,
                         ::testing::Values(UiCameraKind::None, UiCameraKind::Orthographic,
                                           UiCameraKind::Perspective),
                         [](const auto& p) { return std::string(test::UiCameraName(p.param)); });

// A plane seen edge-on or from behind the camera has no point under the finger.
TEST(ScreenToLocal, MissesPlanesTheRayCannotReach) {
  UiScene ui;
  Camera* cam = ui.AddUiCamera(UiCameraKind::Perspective);
  Canvas& canvas = ui.AddCanvas(cam);
  RectTransform& edge_on = ui.AddRect(canvas.gameObject(), "EdgeOn");
  RectTransform& behind = ui.AddRect(canvas.gameObject(), "Behind");
  ui.h.Step();
  edge_on.SetLocalEulerAngles({0, 90, 0});
  behind.SetAnchoredPosition3D({0, 0, -20.0f / canvas.transform().lossyScale().x});
  Vec2 local{7, 7};
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(edge_on, {700, 900}, cam, local));
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(behind, {540, 960}, cam, local));
  EXPECT_EQ(local, (Vec2{7, 7}));
  EXPECT_FALSE(RectangleContainsScreenPoint(behind, {540, 960}, cam));
}

// ---- World corners --------------------------------------------------------------------------

TEST(RectTransform, WorldCornersOfAScaledTurnedRect) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& rt =
      ui.AddRect(canvas.gameObject(), "Panel", {.size = {200, 100}, .position = {100, 50}});
  rt.SetLocalScale({2, 1, 1});
  rt.SetLocalEulerAngles({0, 0, 90});
  ui.h.Step();
  // Local corners (+-100, +-50), scaled to (+-200, +-50), turned a quarter (x -> y, y -> -x),
  // around the pivot at the canvas centre (540, 960) + (100, 50).
  const std::array<Vec3, 4> expected = {Vec3{690, 810, 0}, Vec3{590, 810, 0}, Vec3{590, 1210, 0},
                                        Vec3{690, 1210, 0}};
  const std::array<Vec3, 4> corners = rt.GetWorldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
    EXPECT_NEAR(corners[i].z, expected[i].z, 1e-3f) << "corner " << i;
  }
  // The turned rect covers a point above its pivot and not one beside it.
  EXPECT_TRUE(RectangleContainsScreenPoint(rt, {640, 1180}, nullptr));
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {800, 1010}, nullptr));
}

// ---- Layout following the parent and the screen -------------------------------------------------

TEST(RectTransform, AnchoredElementsFollowTheScreenAndKeepTheirOffsets) {
  UiScene ui;
  Camera* cam = ui.AddUiCamera(UiCameraKind::Perspective);
  Canvas& canvas = ui.AddCanvas(cam);
  canvas.scaler.matchWidthOrHeight = 0.5f;
  RectTransform& corner = ui.AddRect(canvas.gameObject(), "Corner",
                                     {.anchorMin = {1, 1},
                                      .anchorMax = {1, 1},
                                      .pivot = {1, 1},
                                      .size = {100, 100},
                                      .position = {-10, -10}});
  RectTransform& band = ui.AddRect(
      canvas.gameObject(), "Band",
      {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {-40, 300}});
  ui.h.Step();

  // A tablet: wider and shorter than the reference.
  ui.world().input().SetScreenSize(1536, 2048);
  ui.h.Step();
  const float scale = std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f));
  EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-4f);
  EXPECT_NEAR(canvas.size().x, 1536.0f / scale, 0.01f);

  // The corner box's top-right corner sits 10 canvas units in from the screen's corner.
  const Vec2 top_right = WorldToScreenPoint(cam, corner.GetWorldCorners()[2]);
  ExpectNear(top_right, {1536 - 10 * scale, 2048 - 10 * scale}, 0.05f, "corner");
  EXPECT_EQ(corner.anchoredPosition(), (Vec2{-10, -10}));
  // The band spans the width less 20 units each side and keeps its height.
  const Vec2 left = WorldToScreenPoint(cam, band.GetWorldCorners()[0]);
  const Vec2 right_top = WorldToScreenPoint(cam, band.GetWorldCorners()[2]);
  ExpectNear(left, {20 * scale, 0}, 0.05f, "band bottom-left");
  ExpectNear(right_top, {1536 - 20 * scale, 300 * scale}, 0.05f, "band top-right");
}

struct ScalerCase {
  Vec2 screen;
  float match;
  float scale;
};

TEST(CanvasScaler, ScaleFactorsAgainstTheReference) {
  const ScalerCase cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{540, 960}, 0.0f, 0.5f},
      {{1536, 2048}, 0.0f, 1536 / 1080.0f},
      {{1536, 2048}, 1.0f, 2048 / 1920.0f},
      {{1536, 2048}, 0.5f, std::sqrt((1536 / 1080.0f) * (2048 / 1920.0f))},
  };
  for (const ScalerCase& c : cases) {
    CanvasScaler s;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.scale, 1e-5f)
        << ToString(c.screen) << " match " << c.match;
  }
}

// A parent that grows takes its stretched children with it and keeps pinned ones at their corner.
TEST(RectTransform, ParentSizeChangesMoveStretchedAndCornerChildren) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  RectTransform& panel = ui.AddRect(canvas.gameObject(), "Panel", {.size = {400, 200}});
  RectTransform& fill = ui.AddRect(panel.gameObject(), "Fill",
                                   {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}});
  RectTransform& pin = ui.AddRect(panel.gameObject(), "Pin",
                                  {.anchorMin = {0, 1},
                                   .anchorMax = {0, 1},
                                   .pivot = {0, 1},
                                   .size = {10, 10},
                                   .position = {5, -5}});
  ui.h.Step();
  panel.SetSizeDelta({600, 300});
  EXPECT_EQ(fill.rect().Size(), (Vec2{580, 280}));
  EXPECT_EQ(pin.anchoredPosition(), (Vec2{5, -5}));
  EXPECT_EQ(pin.transform().localPosition().xy(), (Vec2{-295, 145}));
  EXPECT_EQ(pin.GetWorldCorners()[1].xy(), (Vec2{540 - 300 + 5, 960 + 150 - 5}));
}

struct FitterCase {
  AspectMode mode;
  float ratio;
  Vec2 size;  // in a 1000 x 500 parent, starting at 300 x 200
};

TEST(AspectRatioFitter, SizesTheElementToItsRatio) {
  const FitterCase cases[] = {
      {AspectMode::WidthControlsHeight, 2.0f, {300, 150}},
      {AspectMode::HeightControlsWidth, 2.0f, {400, 200}},
      {AspectMode::FitInParent, 1.0f, {500, 500}},
      {AspectMode::FitInParent, 4.0f, {1000, 250}},
      {AspectMode::EnvelopeParent, 1.0f, {1000, 1000}},
      {AspectMode::EnvelopeParent, 4.0f, {2000, 500}},
  };
  for (const FitterCase& c : cases) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    RectTransform& parent = ui.AddRect(canvas.gameObject(), "Frame", {.size = {1000, 500}});
    RectTransform& picture = ui.AddRect(parent.gameObject(), "Picture", {.size = {300, 200}});
    auto& fitter = picture.gameObject().AddComponent<AspectRatioFitter>();
    fitter.aspectMode = c.mode;
    fitter.aspectRatio = c.ratio;
    ui.h.Step();
    EXPECT_EQ(picture.rect().Size(), c.size) << static_cast<int>(c.mode) << " " << c.ratio;
    // Centred on the parent when it fits or envelops.
    if (c.mode == AspectMode::FitInParent || c.mode == AspectMode::EnvelopeParent) {
      EXPECT_EQ(picture.transform().localPosition().xy(), (Vec2{0, 0}));
    }
  }
}

// A centred grid with fewer children than columns or rows centres the cells it uses.
TEST(GridLayoutGroup, AHalfEmptyCentredGridCentresTheCellsItUses) {
  struct Case {
    GridConstraint constraint;
    GridAxis axis;
    std::vector<Vec2> centres;  // local positions of the children, from the grid's centre
  };
  const Case cases[] = {
      {GridConstraint::FixedColumnCount, GridAxis::Horizontal, {{-55, 0}, {55, 0}}},
      {GridConstraint::FixedRowCount, GridAxis::Vertical, {{0, 55}, {0, -55}}},
  };
  for (const Case& c : cases) {
    UiScene ui;
    Canvas& canvas = ui.AddCanvas();
    RectTransform& grid_rt = ui.AddRect(canvas.gameObject(), "Grid", {.size = {600, 600}});
    auto& grid = grid_rt.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.childAlignment = TextAnchor::MiddleCenter;
    grid.constraint = c.constraint;
    grid.constraintCount = 4;
    grid.startAxis = c.axis;
    std::vector<RectTransform*> children;
    for (const char* name : {"One", "Two"})
      children.push_back(&ui.AddRect(grid_rt.gameObject(), name));
    ui.h.Step();
    for (size_t i = 0; i < children.size(); ++i)
      EXPECT_EQ(children[i]->transform().localPosition().xy(), c.centres[i])
          << static_cast<int>(c.constraint) << " child " << i;
  }
}

}  // namespace
}  // namespace gz
