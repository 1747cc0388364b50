#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A camera somewhere awkward: moved, turned about all three axes, drawing into part of the screen.
Camera& AwkwardCamera(World& world, bool orthographic) {
  GameObject& g = world.CreateObject("Cam");
  g.transform().SetPosition({1.5f, -2.0f, 3.25f});
  g.transform().SetEulerAngles({20.0f, -35.0f, 10.0f});
  return g.AddComponent<Camera>(CameraDef{.orthographic = orthographic,
                                          .fieldOfView = 50.0f,
                                          .orthographicSize = 3.0f,
                                          .nearClipPlane = 0.1f,
                                          .farClipPlane = 200.0f,
                                          .rect = {0.1f, 0.2f, 0.5f, 0.6f}});
}

class CameraRoundTrip : public ::testing::TestWithParam<bool> {};

// Screen -> world at a depth -> screen holds, and the world point really lies that far along the
// camera's forward axis (not that far from the camera), for points inside and outside the view.
// A float world point a tenth of a unit in front of the camera pins its screen point only to a
// few thousandths of a pixel, so screen positions are compared over the camera's rectangle
// (1e-4 of it is 0.07 px here) and world positions in world units.
TEST_P(CameraRoundTrip, ScreenToWorldAndBackAtADepth) {
  test::Harness h(0.02f, 720, 1280);
  Camera& cam = AwkwardCamera(h.world(), GetParam());
  const Rect r = cam.pixelRect();
  const Vec3 points[] = {{0, 0, 0.1f},    {360, 640, 7.5f}, {719, 1279, 42.0f},
                         {100, 900, 3.0f}, {-50, 2000, 1.0f}, {500, 300, 150.0f}};
  const Vec3 eye = cam.transform().position(), forward = cam.transform().forward();
  for (Vec3 s : points) {
    const Vec3 w = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(Vec3::Dot(w - eye, forward), s.z, 1e-4f * std::max(1.0f, s.z));
    const Vec3 back = cam.WorldToScreenPoint(w);
    EXPECT_NEAR((back.x - s.x) / r.width, 0.0f, 1e-4f) << ToString(s);
    EXPECT_NEAR((back.y - s.y) / r.height, 0.0f, 1e-4f) << ToString(s);
    EXPECT_NEAR(back.z, s.z, 1e-4f * std::max(1.0f, s.z)) << ToString(s);
    ExpectNear(cam.ScreenToWorldPoint(back), w, 1e-4f * std::max(1.0f, s.z), "world round trip");
    // The viewport form is the same mapping over the camera's own rectangle.
    ExpectNear(cam.ViewportToWorldPoint(cam.ScreenToViewportPoint(s)), w, 1e-4f, "viewport form");
  }
}

// The ray through a screen point goes through every world point on that screen point; through
// the centre it is the forward axis itself.
TEST_P(CameraRoundTrip, RaysPassThroughTheirScreenPoints) {
  test::Harness h(0.02f, 720, 1280);
  Camera& cam = AwkwardCamera(h.world(), GetParam());
  const Rect r = cam.pixelRect();
  const Ray centre = cam.ScreenPointToRay({r.Center().x, r.Center().y, 0});
  ExpectNear(centre.direction, cam.transform().forward(), 1e-5f, "centre ray direction");
  ExpectNear(centre.origin, cam.transform().position() + cam.transform().forward() * 0.1f, 1e-5f,
             "centre ray starts on the near plane");

  for (Vec3 s : {Vec3{40, 300, 0}, Vec3{400, 1000, 0}}) {
    const Ray ray = cam.ScreenPointToRay(s);
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
    const Vec3 far_point = cam.ScreenToWorldPoint({s.x, s.y, 25.0f});
    const Vec3 to = far_point - ray.origin;
    const float along = Vec3::Dot(to, ray.direction);
    ExpectNear(ray.GetPoint(along), far_point, 1e-4f, "far point on the ray");
  }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraRoundTrip, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Orthographic" : "Perspective"; });

// The conventions the game relies on, checked against known positions: +x is right, +y is up,
// the origin is the bottom-left, +z is in front; and the renderer's matrices agree with the
// conversions (near plane at clip z -1, far at +1).
TEST(Camera, ConventionsAndMatricesAgree) {
  test::Harness h(0.02f, 800, 400);
  GameObject& g = h.world().CreateObject("Cam");
  Camera& cam = g.AddComponent<Camera>(CameraDef{.fieldOfView = 90.0f, .nearClipPlane = 1.0f,
                                                 .farClipPlane = 11.0f});
  // fov 90: the top edge of the view at depth 4 is y = 4; aspect 2 puts the right edge at x = 8.
  ExpectNear(cam.WorldToScreenPoint({0, 4, 4}), {400, 400, 4}, 1e-3f, "top centre");
  ExpectNear(cam.WorldToScreenPoint({-8, -4, 4}), {0, 0, 4}, 1e-3f, "bottom-left corner");
  ExpectNear(cam.WorldToScreenPoint({4, 0, 4}), {600, 200, 4}, 1e-3f, "right of centre");

  const Mat4 vp = cam.viewProjectionMatrix();
  ExpectNear(vp.MultiplyPoint({0, 0, 1}), {0, 0, -1}, 1e-5f, "near plane");
  ExpectNear(vp.MultiplyPoint({0, 0, 11}), {0, 0, 1}, 1e-4f, "far plane");
  const Vec3 ndc = vp.MultiplyPoint({2, -1, 5});
  const Vec3 view = cam.WorldToViewportPoint({2, -1, 5});
  EXPECT_NEAR(ndc.x, view.x * 2 - 1, 1e-5f);
  EXPECT_NEAR(ndc.y, view.y * 2 - 1, 1e-5f);

  cam.orthographic = true;
  cam.orthographicSize = 2.0f;
  ExpectNear(cam.WorldToScreenPoint({4, 2, 9}), {800, 400, 9}, 1e-3f, "orthographic corner");
  cam.SetTargetSize(100, 50);
  ExpectNear(cam.WorldToScreenPoint({4, 2, 9}), {100, 50, 9}, 1e-3f, "corner of a set target");
}

// main: enabled, on an active object, tagged; allCameras: usable ones by depth.
TEST(Camera, MainAndTheDrawOrder) {
  test::Harness h;
  World& w = h.world();
  EXPECT_EQ(Camera::main(w), nullptr);
  GameObject& ui = w.CreateObject("UI");
  Camera& ui_cam = ui.AddComponent<Camera>(CameraDef{.depth = 5});
  GameObject& off = w.CreateObject("Off");
  off.tag = Camera::kMainCameraTag;
  Camera& off_cam = off.AddComponent<Camera>(CameraDef{.depth = -1});
  off.SetActive(false);
  GameObject& disabled = w.CreateObject("Disabled");
  disabled.tag = Camera::kMainCameraTag;
  disabled.AddComponent<Camera>().SetEnabled(false);
  GameObject& main_obj = w.CreateObject("Main");
  main_obj.tag = Camera::kMainCameraTag;
  Camera& main_cam = main_obj.AddComponent<Camera>(CameraDef{.depth = 1});
  GameObject& back = w.CreateObject("Back");
  Camera& back_cam = back.AddComponent<Camera>(CameraDef{.depth = 1});

  EXPECT_EQ(Camera::main(w), &main_cam);
  EXPECT_EQ(Camera::allCameras(w), (std::vector<Camera*>{&main_cam, &back_cam, &ui_cam}));

  off.SetActive(true);
  EXPECT_EQ(Camera::main(w), &off_cam) << "earlier made, now active";
  h.Step();
  w.Destroy(off);
  h.Step();
  EXPECT_EQ(Camera::main(w), &main_cam) << "a destroyed camera leaves the list";
}

}  // namespace
}  // namespace gz
