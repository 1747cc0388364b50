// Label render: 3D scenes drawn by the scene renderer offscreen and read back — the toon head, what
// blends over it, camera order and masks, skinned poses, particles, 3D text — and what each frame
// uploads, including after the GPU objects are lost.

#include <gtest/gtest.h>

#include "engine/backend/gl/shaders.h"
#include "engine/media/particle_system.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/media/text_mesh.h"
#include "engine/media/texture_2d.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "tests/render/scene/render_fixture.h"

namespace gz::test {
namespace {

using SceneRender = RenderFixture;

std::shared_ptr<Material> Tinted(Color tint, ShaderKind kind = ShaderKind::TintedTransparent) {
  auto m = std::make_shared<Material>(kind, "Tinted");
  m->SetColor("_TintColor", tint);
  return m;
}

TEST_F(SceneRender, ToonHeadShowsItsLitColourAtTheCentreAndItsShadowBandAway) {
  const Color skin(0.9f, 0.7f, 0.55f);
  harness().Build([&](Scene& s) {
    AddCamera(s);
    AddSphere(s, "Head", Toon(skin), {0, 0, 0});
  });
  Image frame = StepAndRead();
  // Facing the light (which comes from the camera): albedo × (ambient + light); no rim where the
  // surface faces the eye. Outside the head: the camera's clear colour.
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), skin));
  EXPECT_TRUE(Near(frame.GetPixel(2, 2), Color::Black()));

  // Light from the right: the left edge falls in the shadow band, tinted by the default shadow colour.
  renderer().light.direction = {-1, 0, 0};
  frame = StepAndRead();
  const Color shadow = gl::ToonDefaults::kShadowColor;
  const Color expected(skin.r * (0.3f + 0.7f * shadow.r), skin.g * (0.3f + 0.7f * shadow.g),
                       skin.b * (0.3f + 0.7f * shadow.b));
  // A third of the way in from the head's left edge: in shadow, short of the rim.
  const int head_left = kWidth / 2 - static_cast<int>(kHeight / 2 / std::tan(20 * kDeg2Rad) / 5);
  EXPECT_TRUE(Near(frame.GetPixel(head_left + 20, kHeight / 2), expected, 6.0f / 255));
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2 + 20, kHeight / 2), skin, 6.0f / 255)) << "lit side";
  // Just inside the lit silhouette the rim lifts the skin towards white.
  int edge_x = kWidth - 1;
  while (edge_x > kWidth / 2 && Near(frame.GetPixel(edge_x, kHeight / 2), Color::Black())) --edge_x;
  const Color edge = frame.GetPixel(edge_x - 1, kHeight / 2);
  EXPECT_GT(edge.g, skin.g + 0.03f) << "no rim on the lit edge";
  EXPECT_GT(edge.b, skin.b + 0.03f) << "no rim on the lit edge";
}

TEST_F(SceneRender, TransparentAndAdditiveSurfacesBlendOverWhatIsBehindThem) {
  const Color head(0.8f, 0.4f, 0.2f);
  harness().Build([&](Scene& s) {
    AddCamera(s);
    AddSphere(s, "Head", Unlit(head), {0, 0, 0});
    // A bubble in front of the head at the screen's centre, one hidden behind it below.
    AddSphere(s, "Bubble", Tinted(Color(0, 0, 1, 0.5f)), {0, 0, -2}, 0.3f);
    AddSphere(s, "Hidden", Tinted(Color(0, 1, 0, 0.9f)), {0, -0.6f, 2}, 0.4f);
    AddSphere(s, "Glint", Tinted(Color(0, 0.5f, 0, 1), ShaderKind::Additive), {0.4f, 0.3f, -2}, 0.12f);
  });
  const Image frame = StepAndRead();
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), Color(0.4f, 0.2f, 0.6f)));
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2 - 42), head)) << "behind the head: hidden by depth";
  const Vec3 glint = harness().world().Find("Glint")->transform().position();
  const Vec3 at = Camera::main(world())->WorldToScreenPoint(glint);
  EXPECT_TRUE(Near(frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)), Color(0.8f, 0.9f, 0.2f)));
}

// The first frame builds only what it draws with; the frames after build the rest one a frame, so
// a surface of a new kind that shows up later finds its program ready and its frame compiles
// nothing.
TEST_F(SceneRender, ProgramsNothingDrewWithYetAreBuiltOneAFrameAhead) {
  GameObject* bubble = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s);
    AddSphere(s, "Head", Toon(Color::White()), {0, 0, 0});
    bubble = &AddSphere(s, "Bubble", Tinted(Color(0, 0, 1, 0.5f)), {0, 0, -2}, 0.3f).gameObject();
    bubble->SetActive(false);
  });
  harness().Step();
  EXPECT_GE(stats().programs_built, 1);
  int frames = 0;
  for (; frames < 60; ++frames) {
    harness().Step();
    if (stats().programs_built == 0) break;
    EXPECT_EQ(stats().programs_built, 1) << "frame " << frames + 2;
  }
  EXPECT_LT(frames, 60) << "the programs were never all built";
  EXPECT_GT(frames, 2) << "the first frames should have had programs left to build";
  bubble->SetActive(true);
  const int draws = stats().draw_calls;
  harness().Step();
  EXPECT_EQ(stats().programs_built, 0);
  EXPECT_EQ(stats().draw_calls, draws + 1);
}

TEST_F(SceneRender, AClearTintedSurfaceIsNotDrawnAndChangesNoPixel) {
  const Color head(0.8f, 0.4f, 0.2f);
  harness().Build([&](Scene& s) {
    AddCamera(s);
    AddSphere(s, "Head", Unlit(head), {0, 0, 0});
    AddSphere(s, "Mask", Tinted(Color(0, 0, 1, 0)), {0, 0, -2}, 0.5f);
    AddSphere(s, "Glow", Tinted(Color(0, 1, 0, 0), ShaderKind::Additive), {0, 0, -2.5f}, 0.4f);
  });
  Image frame = StepAndRead();
  EXPECT_EQ(stats().draw_calls, 1);
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), head));
  // Once it shows a little, it is drawn again.
  world().Find("Mask")->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor("_TintColor", Color(0, 0, 1, 0.5f));
  frame = StepAndRead();
  EXPECT_EQ(stats().draw_calls, 2);
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), Color(0.4f, 0.2f, 0.6f)));
}

TEST_F(SceneRender, SurfacesWithoutATextureLookAsTheyDoWithAWhiteOne) {
  // Materials without a picture are drawn by builds that skip the texture fetch; a white picture
  // takes the textured build. Both must give the same picture.
  for (auto make : {&RenderFixture::Toon, &RenderFixture::Unlit}) {
    SetUp();
    std::shared_ptr<Material> material = make(Color(0.9f, 0.7f, 0.55f));
    harness().Build([&](Scene& s) {
      AddCamera(s);
      AddSphere(s, "Head", material, {0, 0, 0});
    });
    renderer().light.direction = {-0.6f, -0.3f, 0.7f};  // both bands and the rim on screen
    const Image plain = StepAndRead();
    material->SetMainTexture(std::make_shared<Texture2D>(Image(2, 2, PixelFormat::RGBA8, Color::White())));
    const Image textured = StepAndRead();
    // The textured build reads white as a hair under one, so a channel right on a rounding step
    // may come out one level darker there: one level, never more.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Color a = plain.GetPixel(x, y), b = textured.GetPixel(x, y);
        differing += std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 1.5f / 255;
      }
    EXPECT_EQ(differing, 0) << material->name;
    TearDown();
  }
  SetUp();  // for the fixture's own TearDown
}

TEST_F(SceneRender, TransparentObjectsAreDrawnBackToFrontWhateverOrderTheyWereMadeIn) {
  harness().Build([&](Scene& s) {
    AddCamera(s);
    // Made near first; drawn far first, the blend of near over far.
    AddSphere(s, "Near", Tinted(Color(1, 0, 0, 0.5f)), {0, 0, -1}, 0.8f);
    AddSphere(s, "Far", Tinted(Color(0, 1, 0, 0.5f)), {0, 0, 1}, 0.8f);
  });
  EXPECT_TRUE(Near(StepAndRead().GetPixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.25f, 0)));
}

TEST_F(SceneRender, CamerasDrawByDepthWithTheirClearModesCullingMasksAndViewports) {
  constexpr int kSideLayer = 8;
  harness().Build([&](Scene& s) {
    // Depth -1 clears green, but the main camera (depth 0) clears red over all of it.
    AddCamera(s, {.fieldOfView = 40, .depth = -1, .backgroundColor = Color::Green()}, {0, 0, -5}, "Under");
    AddCamera(s, {.fieldOfView = 40, .cullingMask = kAllLayers & ~LayerBit(kSideLayer),
                  .backgroundColor = Color::Red()});
    // The top-right quarter: keeps what is there (depth only), sees only the side layer.
    AddCamera(s, {.fieldOfView = 40, .depth = 1, .cullingMask = LayerBit(kSideLayer),
                  .clearFlags = CameraClear::DepthOnly, .rect = {0.5f, 0.5f, 0.5f, 0.5f}},
              {20, 0, -5}, "Inset");
    AddSphere(s, "Main", Unlit(Color::White()), {0, 0, 0});
    AddSphere(s, "Side", Unlit(Color::Blue()), {20, 0, 0}).gameObject().SetLayer(kSideLayer);
  });
  const Image frame = StepAndRead();
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2 - 10, kHeight / 2 - 10), Color::White()));
  EXPECT_TRUE(Near(frame.GetPixel(5, 5), Color::Red()));
  // The inset's centre shows the side sphere; its corner the main camera's red, not cleared.
  EXPECT_TRUE(Near(frame.GetPixel(kWidth * 3 / 4, kHeight * 3 / 4), Color::Blue()));
  EXPECT_TRUE(Near(frame.GetPixel(kWidth - 3, kHeight - 3), Color::Red()));
  EXPECT_EQ(stats().cameras, 3);
  // Each camera leaves one sphere out: "Under" the side one (out of its view), the main camera
  // the side one (its mask), the inset the main one (its mask).
  EXPECT_EQ(stats().objects_culled, 3);
}

TEST_F(SceneRender, ObjectsOutsideTheViewAreCulledAndTheRestDrawnOnce) {
  harness().Build([&](Scene& s) {
    AddCamera(s);
    AddSphere(s, "InView", Unlit(Color::White()), {0, 0, 0});
    AddSphere(s, "Behind", Unlit(Color::White()), {0, 0, -20});
    AddSphere(s, "FarLeft", Unlit(Color::White()), {-30, 0, 0});
  });
  StepAndRead();
  EXPECT_EQ(stats().objects_drawn, 1);
  EXPECT_EQ(stats().objects_culled, 2);
  EXPECT_EQ(stats().draw_calls, 1);
}

// A strip that a blend shape slides to the right by its own width.
std::shared_ptr<Mesh> SlidingStrip() {
  auto mesh = CreateQuadMesh({.size = {0.6f, 2.0f}});
  std::vector<Vec3> delta(static_cast<size_t>(mesh->vertexCount()), Vec3{1.2f, 0, 0});
  mesh->AddBlendShape("Slide", delta);
  mesh->RecalculateBounds();
  return mesh;
}

TEST_F(SceneRender, SkinnedMeshShowsItsBlendShapesAndUploadsItsPoseOnlyWhenItChanges) {
  SkinnedMeshRenderer* strip = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s);
    strip = &s.CreateObject("Strip").AddComponent<SkinnedMeshRenderer>(SlidingStrip(), Unlit(Color::Yellow()));
  });
  const int left = kWidth / 2, right = kWidth / 2 + static_cast<int>(1.2f * kHeight / 2 / std::tan(20 * kDeg2Rad) / 5);
  Image frame = StepAndRead();
  EXPECT_TRUE(Near(frame.GetPixel(left, kHeight / 2), Color::Yellow()));
  EXPECT_TRUE(Near(frame.GetPixel(right, kHeight / 2), Color::Black()));
  EXPECT_EQ(stats().mesh_uploads, 1);

  StepAndRead();
  EXPECT_EQ(stats().pose_uploads + stats().mesh_uploads, 0) << "nothing moved";

  strip->SetBlendShapeWeight("Slide", 100);
  frame = StepAndRead();
  EXPECT_EQ(stats().pose_uploads, 1);
  EXPECT_EQ(stats().mesh_uploads, 0) << "the mesh's own data stays on the GPU";
  EXPECT_TRUE(Near(frame.GetPixel(left, kHeight / 2), Color::Black()));
  EXPECT_TRUE(Near(frame.GetPixel(right, kHeight / 2), Color::Yellow()));
}

TEST_F(SceneRender, OnlyWhatChangedIsUploadedAndAPaintStrokeGoesUpAsItsRectangle) {
  Paintable* paint = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s);
    MeshRenderer& head = AddSphere(s, "Head", Unlit(Color::White()), {0, 0, 0});
    head.gameObject().AddComponent<MeshCollider>(head.sharedMesh());
    paint = &head.gameObject().AddComponent<Paintable>(PaintableDef{.width = 256, .height = 128});
  });
  StepAndRead();
  EXPECT_EQ(stats().mesh_uploads, 1);
  EXPECT_EQ(stats().texture_upload_bytes, 256 * 128 * 4) << "the canvas, whole, on first sight";

  StepAndRead();
  EXPECT_EQ(stats().mesh_uploads + stats().texture_uploads, 0);
  EXPECT_EQ(stats().texture_upload_bytes, 0);

  ASSERT_TRUE(paint->StampAtScreenPoint(*Camera::main(world()), {kWidth / 2.0f, kHeight / 2.0f},
                                        {.color = Color::Blue(), .scale = 0.05f}));
  const PixelRect stroke = paint->canvas().DirtyRect();
  const Image frame = StepAndRead();
  EXPECT_EQ(stats().texture_uploads, 1);
  EXPECT_EQ(stats().texture_upload_bytes, stroke.Area() * 4);
  EXPECT_TRUE(Near(frame.GetPixel(kWidth / 2, kHeight / 2), Color::Blue()));
}

TEST_F(SceneRender, ParticlesAndThreeDimensionalTextAreDrawn) {
  TextMesh* label = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s);
    GameObject& fx = s.CreateObject("Burst");
    fx.transform().SetPosition({0, -1, 0});
    auto& ps = fx.AddComponent<ParticleSystem>(ParticleSystemDef{
        .max_particles = 50, .play_on_awake = false, .start_lifetime = 10, .start_speed = 0, .start_size = 0.4f,
        .start_color = Color::Red(), .rate_over_time = 0, .shape = {.angle = 0, .radius = 0.5f}, .seed = 1});
    ps.Emit(20);
    GameObject& t = s.CreateObject("Label");
    t.transform().SetPosition({0, 1, 0});
    label = &t.AddComponent<TextMesh>("Hi!");
    label->SetCharacterSize(0.3f);
    label->SetAnchor(TextAnchor::MiddleCenter);
    label->SetColor(Color::Green());
  });
  const Image frame = StepAndRead();
  int red = 0, green = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color c = frame.GetPixel(x, y);
      if (y < kHeight / 2) red += c.r > 0.5f && c.g < 0.2f;
      else green += c.g > 0.5f && c.r < 0.2f;
    }
  EXPECT_GT(red, 100) << "the burst's particles below the middle";
  EXPECT_GT(green, 60) << "the label's letters above it";
  // The label reports the box it was laid out in, centred on its object.
  EXPECT_GT(label->localBounds().extents.x, 0.1f);
  EXPECT_NEAR(label->localBounds().center.x, 0.0f, 1e-4f);
}

TEST_F(SceneRender, AfterTheGpuObjectsAreLostTheNextFrameIsRebuiltFromTheCpuCopies) {
  Paintable* paint = nullptr;
  harness().Build([&](Scene& s) {
    AddCamera(s);
    MeshRenderer& head = AddSphere(s, "Head", Toon(Color::White()), {0, 0, 0});
    head.gameObject().AddComponent<MeshCollider>(head.sharedMesh());
    paint = &head.gameObject().AddComponent<Paintable>(PaintableDef{.width = 256, .height = 128, .fill = Color(0.9f, 0.8f, 0.7f)});
    GameObject& t = s.CreateObject("Label");
    t.transform().SetPosition({0, 1.4f, -1});
    t.AddComponent<TextMesh>("Grimzel").SetCharacterSize(0.25f);
  });
  harness().Step();
  paint->StampAtTextureCoord({0.5f, 0.5f}, {.color = Color::Red(), .scale = 0.04f});
  const Image before = StepAndRead();
  EXPECT_TRUE(Near(before.GetPixel(kWidth / 2, kHeight / 2), Color::Red(), 8.0f / 255));

  for (bool context_lost : {true, false}) {
    SCOPED_TRACE(context_lost ? "context lost" : "released");
    renderer().ReleaseGpuResources(context_lost);
    EXPECT_EQ(renderer().GpuMeshCount() + renderer().GpuTextureCount(), 0);
    const Image after = StepAndRead();
    EXPECT_EQ(after, before) << "the same picture, stroke and text included";
    EXPECT_EQ(stats().mesh_uploads, 1);
    EXPECT_GE(stats().texture_uploads, 2) << "the canvas (whole, though it had no dirty part) and the glyph atlas";
  }
}

}  // namespace
}  // namespace gz::test
