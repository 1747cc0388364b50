// The stroke painter: where and when it stamps, the gap filling of a fast finger, the stroke's
// start and stop events, the swipe's suspension and the erase-all.

#include "game/paint/mouse_painter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "tests/game/paint/paint_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

// Counts the two events of the painter.
struct EventCount {
  explicit EventCount(MousePainter& p) {
    p.StartPainting.AddListener([this] { ++starts; });
    p.StopPainting.AddListener([this] { ++stops; });
  }
  int starts = 0, stops = 0;
};

TEST(MousePainterStroke, AFastStrokeIsFilledWithStampsNoFurtherApartThanTheSpacing) {
  PaintScene p(20.0f);
  p.h.TouchBegin(0, {160, 640});
  p.h.Step();
  p.h.TouchMove(0, {560, 700});  // 404 px in one frame
  p.h.Step();
  const std::vector<Vec3>& pts = p.painter->_smoothedPoints;
  ASSERT_EQ(pts.size(), 40u);  // 2 x round(404 / 20)
  EXPECT_EQ(pts.front(), Vec3(160, 640, 0));
  EXPECT_EQ(pts.back(), Vec3(560, 700, 0));
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(Vec3::Distance(pts[i - 1], pts[i]), 20.0f) << i;
  // And on the canvas the line is whole: every 4 px along it is paint.
  for (int i = 0; i <= 100; ++i) {
    const Vec2 at = Vec2::Lerp({160, 640}, {560, 700}, i / 100.0f);
    EXPECT_TRUE(p.Painted(at)) << at.x << ", " << at.y;
  }
}

TEST(MousePainterStroke, GapCountsFollowTheSpacingAndStayBounded) {
  struct Case {
    float spacing, move;
    size_t points;
  };
  const Case cases[] = {{20, 100, 10}, {40, 50, 2}, {40, 30, 0}, {20, 0, 0},
                        // a jump no finger makes is stamped sparsely, not a million times
                        {20, 1e7f, 256}, {0, 100, 256}};
  for (const Case& c : cases) {
    PaintScene p(c.spacing);
    // A brush wide enough that stamps this far apart still touch: only the spacing decides.
    p.painter->brush.scale = 0.2f;
    p.h.TouchBegin(0, {200, 500});
    p.h.Step();
    p.h.TouchMove(0, {200 + c.move, 500});
    p.h.Step();
    EXPECT_EQ(p.painter->_smoothedPoints.size(), c.points) << c.spacing << " px, move " << c.move;
    EXPECT_FALSE(p.h.log().HasLevel(gz::LogLevel::Error));
  }
}

// A small brush covers fewer pixels than the spacing (the face's picture is stretched over the
// chin): even a slow finger, 8 px a frame, must leave one unbroken line, not a row of dots.
TEST(MousePainterStroke, ASlowStrokeOfABrushNarrowerThanItsStepIsOneLine) {
  PaintScene p(20.0f);
  p.painter->brush.scale = 0.01f;  // a radius of about 4.4 px on the square: 8 px steps barely touch
  p.h.TouchBegin(0, {200, 640});
  p.h.Step();
  for (float x = 208; x <= 360; x += 8) {
    p.h.TouchMove(0, {x, 640});
    p.h.Step();
  }
  for (float x = 200; x <= 360; x += 1) EXPECT_TRUE(p.Painted({x, 640})) << "a gap at x " << x;
  // Fast or slow, the stamps stay bounded.
  EXPECT_LE(p.painter->_smoothedPoints.size(), 256u);
}

TEST(MousePainterStroke, AStrokeThatLeavesTheHeadStopsStampingAndResumesWhenItComesBack) {
  PaintScene p(10.0f);
  p.h.TouchBegin(0, {300, 640});
  p.h.Step();
  for (const Vec2 at : {Vec2{450, 640}, Vec2{660, 640}, Vec2{700, 640}}) {  // the last two are off
    p.h.TouchMove(0, at);
    p.h.Step();
  }
  EXPECT_EQ(p.painter->lastPoint, Vec3(700, 640, 0));  // it kept following the finger
  const gz::Image before = p.canvas->canvas().Pixels();
  p.h.TouchMove(0, {690, 660});  // still off: nothing changes
  p.h.Step();
  EXPECT_EQ(p.canvas->canvas().Pixels(), before);
  p.h.TouchMove(0, {400, 700});  // back over the square: the gap is painted where it is on it
  p.h.Step();
  EXPECT_TRUE(p.Painted({570, 678}));
  EXPECT_TRUE(p.Painted({420, 697}));
  EXPECT_FALSE(p.h.log().HasLevel(gz::LogLevel::Error));
}

TEST(MousePainterStroke, AStrokeThatStartsOffTheHeadPaintsOnceItReachesIt) {
  PaintScene p(10.0f);
  const gz::Image clean = p.canvas->canvas().Pixels();
  p.h.TouchBegin(0, {60, 640});
  p.h.Step();
  EXPECT_EQ(p.canvas->canvas().Pixels(), clean);
  p.h.TouchMove(0, {300, 640});
  p.h.Step();
  EXPECT_TRUE(p.Painted({150, 640}));
  EXPECT_TRUE(p.Painted({300, 640}));
}

TEST(MousePainterEvents, StartAndStopAreRaisedOncePerStrokeFromItsSecondFrame) {
  PaintScene p;
  EventCount n(*p.painter);
  p.h.TouchBegin(0, {300, 640});  // pressed and let go in the next frame: one stamp, no events
  p.h.Step();
  p.h.TouchEnd(0, {300, 640});
  p.h.Step();
  EXPECT_EQ(n.starts, 0);
  EXPECT_EQ(n.stops, 0);
  EXPECT_TRUE(p.Painted({300, 640}));

  p.h.TouchBegin(0, {300, 600});  // held still for frames: one start, then one stop at release
  p.h.Step();
  EXPECT_EQ(n.starts, 0);
  p.h.Step(5);
  EXPECT_EQ(n.starts, 1);
  EXPECT_TRUE(p.painter->_smoothedPoints.empty());  // no interpolation for a still finger
  p.h.TouchEnd(0, {300, 600});
  p.h.Step();
  EXPECT_EQ(n.stops, 1);
  EXPECT_EQ(p.painter->lastPoint, Vec3::Zero());
  EXPECT_FALSE(p.painter->PaintingStart);
}

TEST(MousePainterEvents, ASwipeSuspendsPaintingWithoutEndingTheStroke) {
  PaintScene p(10.0f);
  EventCount n(*p.painter);
  p.h.TouchBegin(0, {200, 640});
  p.h.Step(2);
  EXPECT_EQ(n.starts, 1);
  p.painter->B_CanPaint = true;
  p.h.TouchMove(0, {400, 640});
  p.h.Step();
  EXPECT_EQ(p.painter->lastPoint, Vec3::Zero());
  EXPECT_FALSE(p.Painted({300, 640}));
  EXPECT_FALSE(p.Painted({400, 640}));
  p.painter->B_CanPaint = false;
  p.h.TouchMove(0, {500, 640});  // a fresh segment: no line across the swipe
  p.h.Step();
  EXPECT_TRUE(p.Painted({500, 640}));
  EXPECT_FALSE(p.Painted({350, 640}));
  EXPECT_EQ(n.stops, 0);
  p.h.TouchEnd(0, {500, 640});
  p.h.Step();
  EXPECT_EQ(n.stops, 1);
}

TEST(MousePainterMethods, EveryWayOfStampingPaintsUnderTheFinger) {
  for (UseMethodType method : {UseMethodType::RaycastHitInfo, UseMethodType::WorldPoint,
                               UseMethodType::NearestSurfacePoint, UseMethodType::DirectUV}) {
    PaintScene p;
    p.painter->useMethodType = method;
    p.h.TouchBegin(0, {250, 520});
    p.h.Step();
    EXPECT_TRUE(p.Painted({250, 520})) << static_cast<int>(method);
    EXPECT_FALSE(p.Painted({450, 760})) << static_cast<int>(method);
    EXPECT_FALSE(p.h.log().Contains("Raycast may be unexpected")) << static_cast<int>(method);
    EXPECT_FALSE(p.h.log().HasLevel(gz::LogLevel::Error)) << static_cast<int>(method);
  }
}

TEST(MousePainterMethods, DirectUvWarnsOffAMeshColliderAndAnUnknownWayStampsNothing) {
  PaintScene p;
  gz::GameObject& box = p.h.world().activeScene()->CreateObject("Box");
  box.SetLayer(10);
  box.transform().SetPosition({0, 0, -1});
  box.AddComponent<gz::BoxCollider>(Vec3{0.5f, 0.5f, 0.1f});
  box.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 8, .height = 8});
  p.h.Step();
  p.painter->useMethodType = UseMethodType::DirectUV;
  p.h.TouchBegin(0, {360, 640});
  p.h.Step();
  EXPECT_TRUE(p.h.log().Contains("Raycast may be unexpected if you do not use MeshCollider."));
  p.h.TouchEnd(0, {360, 640});
  p.h.Step();

  p.painter->useMethodType = static_cast<UseMethodType>(7);
  p.h.TouchBegin(0, {250, 520});
  p.h.Step();
  EXPECT_FALSE(p.Painted({250, 520}));
  EXPECT_FALSE(p.h.log().Contains("Failed to paint."));
}

TEST(MousePainterClean, CleanPaintResetsEveryCanvasAndTheStrokeGoesOn) {
  PaintScene p;
  gz::GameObject& other = p.h.world().activeScene()->CreateObject("Other");
  auto& second = other.AddComponent<gz::Paintable>(gz::PaintableDef{.width = 16, .height = 16});
  p.h.Step();
  second.StampAtTextureCoord({0.5f, 0.5f}, {.color = gz::Color::Blue(), .scale = 0.2f});
  p.h.TouchBegin(0, {300, 640});
  p.h.Step();
  ASSERT_TRUE(p.Painted({300, 640}));
  p.painter->CleanPaint();
  EXPECT_EQ(p.canvas->canvas().Pixels(), p.canvas->canvas().InitialPicture());
  EXPECT_EQ(second.canvas().Pixels(), second.canvas().InitialPicture());
  p.h.TouchMove(0, {320, 640});
  p.h.Step();
  EXPECT_TRUE(p.Painted({320, 640}));
}

}  // namespace
}  // namespace grimzel::test
