// Paintable: the ways a brush reaches the canvas of a mesh, the eraser switch read from the canvas
// material, and the hand-over of painted rectangles to the texture the renderer uploads.

#include "engine/paint/paintable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

constexpr int kCanvasW = 256, kCanvasH = 128;
const Color kWhite = Color::White();
const Brush kBrush{.color = Color::Red(), .scale = 0.02f};  // radius: 5 canvas pixels

// A unit sphere at the origin (its texture wraps once round from +z, so the side facing the
// camera, -z, is u = 0.5 and the +x side is u = 0.25; v runs from the bottom pole to the top),
// a camera at z = -5 looking at it, and a box beside it.
class PaintableTest : public ::testing::Test {
 public:
  void SetUp() override {
    h.Build([&](Scene& s) {
      GameObject& cam = s.CreateObject("Camera");
      cam.transform().SetPosition({0, 0, -5});
      camera = &cam.AddComponent<Camera>(CameraDef{.fieldOfView = 40});
      GameObject& head = s.CreateObject("Head");
      auto mesh = CreateSphereMesh({.radius = 1.0f, .segments = 64, .rings = 32});
      mesh->RecalculateBounds();
      head.AddComponent<MeshRenderer>(mesh, std::make_shared<Material>(ShaderKind::Unlit));
      head.AddComponent<MeshCollider>(mesh);
      paint = &head.AddComponent<Paintable>(PaintableDef{.width = kCanvasW, .height = kCanvasH});
      GameObject& box = s.CreateObject("Box");
      box.transform().SetPosition({3, 0, 0});
      other = &box.AddComponent<BoxCollider>();
    });
  }

  // The centre of the pixels that differ from white, as a texture coordinate; (-1, -1) if none.
  Vec2 PaintedCentre() const {
    const Image& px = paint->canvas().Pixels();
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < px.Height(); ++y)
      for (int x = 0; x < px.Width(); ++x)
        if (px.GetPixel(x, y) != kWhite) {
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
    if (n == 0) return {-1, -1};
    return {static_cast<float>(sx / n / px.Width()), static_cast<float>(sy / n / px.Height())};
  }
  static ::testing::AssertionResult NearUv(Vec2 actual, Vec2 expected) {
    // Within two canvas pixels: the stamp's centre snaps to a pixel, the surface is faceted.
    if (std::fabs(actual.x - expected.x) <= 2.0f / kCanvasW && std::fabs(actual.y - expected.y) <= 2.0f / kCanvasH)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "painted at (" << actual.x << ", " << actual.y << "), expected ("
                                         << expected.x << ", " << expected.y << ")";
  }

  test::Harness h{1.0f / 60.0f, 720, 1280};
  Camera* camera = nullptr;
  Paintable* paint = nullptr;
  Collider* other = nullptr;
};

TEST_F(PaintableTest, EachWayOfStampingLandsWhereItsGeometrySays) {
  struct Case {
    const char* name;
    std::function<bool(PaintableTest&)> stamp;
    Vec2 expected_uv;
  };
  const Case cases[] = {
      {"ray hit from the camera's centre",
       [](PaintableTest& t) {
         auto hit = Physics::Raycast(t.h.world(), t.camera->ScreenPointToRay({360, 640, 0}));
         return hit && t.paint->StampAtRayHit(*hit, kBrush);
       },
       {0.5f, 0.5f}},
      {"screen point", [](PaintableTest& t) { return t.paint->StampAtScreenPoint(*t.camera, {360, 640}, kBrush); },
       {0.5f, 0.5f}},
      // A point between the camera and the face, up and to the right: the camera's ray through it
      // meets the sphere where the direction from the camera says.
      {"world point seen by the camera",
       [](PaintableTest& t) { return t.paint->StampAtWorldPoint(*t.camera, {0, 0, -2.0f}, kBrush); },
       {0.5f, 0.5f}},
      {"nearest surface point to the right",
       [](PaintableTest& t) { return t.paint->StampAtNearestSurfacePoint({2.0f, 0, 0}, kBrush); }, {0.25f, 0.5f}},
      {"nearest surface point above",
       [](PaintableTest& t) { return t.paint->StampAtNearestSurfacePoint({0, 0.7071f * 3, -0.7071f * 3}, kBrush); },
       {0.5f, 0.75f}},
      {"texture coordinate", [](PaintableTest& t) { return t.paint->StampAtTextureCoord({0.8f, 0.3f}, kBrush); },
       {0.8f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint->Reset();
    EXPECT_TRUE(c.stamp(*this));
    EXPECT_TRUE(NearUv(PaintedCentre(), c.expected_uv));
  }
}

TEST_F(PaintableTest, MissesReturnFalseAndLeaveTheCanvasAlone) {
  const Image before = paint->canvas().Pixels();
  // A hit on another collider carries no texture coordinate of this canvas.
  auto box_hit = Physics::Raycast(h.world(), Ray({3, 0, -5}, {0, 0, 1}));
  ASSERT_TRUE(box_hit);
  ASSERT_EQ(box_hit->collider, other);
  EXPECT_FALSE(paint->StampAtRayHit(*box_hit, kBrush));
  EXPECT_FALSE(paint->StampAlongRay(Ray({0, 5, -5}, {0, 0, 1}), kBrush));            // passes above the head
  EXPECT_FALSE(paint->StampAtWorldPoint(*camera, {0, 0, -8}, kBrush));               // behind the camera
  EXPECT_FALSE(paint->StampAtNearestSurfacePoint({2.0f, 0, 0}, kBrush, 0.5f));       // 1 away, limit 0.5
  EXPECT_FALSE(paint->StampAtTextureCoord({1.5f, 0.5f}, {.color = Color::Red(), .scale = 0.001f}));  // off the canvas
  EXPECT_EQ(paint->canvas().Pixels(), before);
}

TEST_F(PaintableTest, TheCanvasMaterialsEraserPropertySwitchesStampingToErasing) {
  Material& mat = *paint->canvasMaterial();
  EXPECT_FALSE(paint->IsErasing());
  ASSERT_TRUE(paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Blue(), .scale = 0.05f}));
  ASSERT_NE(paint->canvas().Pixels(), paint->canvas().InitialPicture());
  // Either kind of property counts, as content may declare it as a float or an int.
  for (bool as_int : {true, false}) {
    SCOPED_TRACE(as_int ? "int" : "float");
    if (as_int) mat.SetInt("_isEraser", 1);
    else mat.SetFloat("_isEraser", 1.0f);
    EXPECT_TRUE(paint->IsErasing());
    // Erasing with a brush whose full-strength core covers the whole stroke brings back the
    // initial picture exactly.
    paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::White(), .scale = 0.15f});
    EXPECT_EQ(paint->canvas().Pixels(), paint->canvas().InitialPicture());
    if (as_int) mat.SetInt("_isEraser", 0);
    else mat.SetFloat("_isEraser", 0.0f);
    EXPECT_FALSE(paint->IsErasing());
    paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Blue(), .scale = 0.05f});
    EXPECT_NE(paint->canvas().Pixels(), paint->canvas().InitialPicture());
  }
}

TEST_F(PaintableTest, StrokesReachTheTextureAfterTheFrameAsOneChangedRectangle) {
  // Awake put the canvas texture into the renderer's own material.
  auto* renderer = paint->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(paint->texture(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial(), paint->canvasMaterial());
  EXPECT_EQ(paint->canvasMaterial()->mainTexture(), paint->texture());
  paint->texture()->ClearDirty();  // as the renderer does after its first upload
  const uint64_t version = paint->texture()->version();

  paint->StampAtTextureCoord({0.25f, 0.25f}, kBrush);
  paint->StampAtTextureCoord({0.30f, 0.25f}, kBrush);
  const PixelRect stroke = paint->canvas().DirtyRect();
  EXPECT_EQ(paint->texture()->version(), version) << "not published before the frame's end";
  h.Step();
  EXPECT_GT(paint->texture()->version(), version);
  EXPECT_EQ(paint->texture()->dirtyRect(), stroke);
  EXPECT_LT(stroke.Area(), kCanvasW * kCanvasH / 20);
  EXPECT_EQ(paint->texture()->image(), paint->canvas().Pixels());
  EXPECT_FALSE(paint->canvas().IsDirty());
}

TEST(PaintableStart, StartsFromThePictureTheMaterialShowsSoErasingBringsItBack) {
  test::Harness h;
  Paintable* paint = nullptr;
  Image face(64, 32, PixelFormat::RGBA8, Color::Bytes(250, 200, 170));
  face.FillRect({10, 10, 8, 8}, Color::Bytes(40, 40, 40));
  h.Build([&](Scene& s) {
    GameObject& g = s.CreateObject("Face");
    auto material = std::make_shared<Material>(ShaderKind::ToonLit);
    material->SetMainTexture(std::make_shared<Texture2D>(face));
    g.AddComponent<MeshRenderer>(CreateQuadMesh(), material);
    paint = &g.AddComponent<Paintable>();
  });
  EXPECT_EQ(paint->canvas().Width(), 64);
  EXPECT_EQ(paint->canvas().InitialPicture(), face);
  paint->StampAtTextureCoord({0.2f, 0.4f}, {.color = Color::Green(), .scale = 0.2f});
  paint->Reset();
  EXPECT_EQ(paint->canvas().Pixels(), face);
}

// The face is held once: the canvas paints in the texture's own picture and erases back to the
// picture of the texture it replaced, without copies of either.
TEST(PaintableStart, HoldsOnePictureSharedWithItsTextureAndTheFaceItReplaced) {
  test::Harness h;
  Paintable* paint = nullptr;
  std::shared_ptr<Texture2D> face_texture =
      std::make_shared<Texture2D>(Image(64, 32, PixelFormat::RGBA8, Color::Bytes(250, 200, 170)));
  h.Build([&](Scene& s) {
    GameObject& g = s.CreateObject("Face");
    auto material = std::make_shared<Material>(ShaderKind::ToonLit);
    material->SetMainTexture(face_texture);
    g.AddComponent<MeshRenderer>(CreateQuadMesh(), material);
    paint = &g.AddComponent<Paintable>();
  });
  EXPECT_EQ(paint->canvas().Pixels().Data(), paint->texture()->image().Data());
  EXPECT_EQ(paint->canvas().InitialPicture().Data(), face_texture->image().Data());
  face_texture.reset();  // the canvas keeps the face alive by itself
  paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Blue(), .scale = 0.1f});
  h.Step();
  EXPECT_EQ(paint->texture()->GetPixel(32, 16), Color::Blue());
  paint->canvasMaterial()->SetInt("_isEraser", 1);
  paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Blue(), .scale = 0.1f});
  h.Step();
  EXPECT_EQ(paint->texture()->GetPixel(32, 16), Color::Bytes(250, 200, 170));
}

TEST(PaintableStart, ACopyPaintsItsOwnPictureAndANewSizeReachesTheTexture) {
  test::Harness h;
  Paintable* paint = nullptr;
  h.Build([&](Scene& s) {
    GameObject& g = s.CreateObject("Face");
    g.AddComponent<MeshRenderer>(CreateQuadMesh(), std::make_shared<Material>(ShaderKind::Unlit));
    paint = &g.AddComponent<Paintable>(PaintableDef{.width = 32, .height = 32});
  });
  paint->StampAtTextureCoord({0.25f, 0.5f}, {.color = Color::Red(), .scale = 0.1f});
  GameObject& copy_object = h.world().Instantiate(paint->gameObject());
  Paintable& copy = *copy_object.GetComponent<Paintable>();
  EXPECT_NE(copy.texture(), paint->texture());
  EXPECT_EQ(copy.canvas().Pixels(), paint->canvas().Pixels());  // the strokes so far come along
  copy.StampAtTextureCoord({0.75f, 0.5f}, {.color = Color::Green(), .scale = 0.1f});
  h.Step();
  EXPECT_EQ(copy.texture()->GetPixel(24, 16), Color::Green());
  EXPECT_EQ(paint->texture()->GetPixel(24, 16), Color::White());

  paint->SetInitialPicture(Image(48, 16, PixelFormat::RGB8, Color::Black()));
  h.Step();
  EXPECT_EQ(paint->texture()->width(), 48);
  EXPECT_EQ(paint->texture()->GetPixel(40, 8), Color::Black());
  paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Red(), .scale = 0.05f});
  h.Step();
  EXPECT_EQ(paint->texture()->GetPixel(24, 8), Color::Red());
}

}  // namespace
}  // namespace gz
