// Materials and textures: a renderer's own copy against the shared one, and the upload rectangle.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/renderer_registry.h"
#include "engine/media/texture_2d.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// Follows the colour through three renderers: A takes its own copy, B stays on the shared
// material, and a clone of A starts on A's copy.
TEST(Material, OwnCopyDoesNotChangeTheSharedOne) {
  test::Harness h;
  auto shared = std::make_shared<Material>(ShaderKind::TintedTransparent, "Bubble");
  shared->SetColor("_TintColor", Color::White());
  auto mesh = CreateSphereMesh();
  auto& a = h.world().CreateObject("A").AddComponent<MeshRenderer>(mesh, shared);
  auto& b = h.world().CreateObject("B").AddComponent<MeshRenderer>(mesh, shared);

  // The first call makes the copy and puts it in the renderer's place for the shared one;
  // sharedMaterial() only reads what is there now. Code that merely looks should use the latter,
  // since asking for material() ends the sharing.
  std::shared_ptr<Material> own = a.material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(a.material(), own) << "later calls return the same copy";
  EXPECT_EQ(own->GetColor("_TintColor"), Color::White()) << "the copy starts as the original";
  own->SetColor("_TintColor", Color::Red());
  EXPECT_EQ(shared->GetColor("_TintColor"), Color::White());
  EXPECT_EQ(b.sharedMaterial()->GetColor("_TintColor"), Color::White());
  EXPECT_EQ(a.sharedMaterial(), own) << "the renderer draws with its copy";

  // Changing the shared one reaches the renderers that share it, not the copy.
  shared->SetColor("_TintColor", Color::Blue());
  EXPECT_EQ(b.sharedMaterial()->GetColor("_TintColor"), Color::Blue());
  EXPECT_EQ(a.material()->GetColor("_TintColor"), Color::Red());

  // A copy of the object shares A's copy until it asks for its own.
  GameObject& clone = h.world().Instantiate(a.gameObject());
  auto* c = clone.GetComponent<MeshRenderer>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sharedMaterial(), own);
  // Here the clone asks for its own material, so it gets a fresh copy although A's was already
  // private to A.
  EXPECT_NE(c->material(), own);
  // A, B and the clone: instantiating registers a renderer just as adding one does.
  EXPECT_EQ(h.world().GetSystem<RendererRegistry>().count(), 3);
}

TEST(Material, PropertiesByNameAndVersion) {
  Material m(ShaderKind::ToonLit, "Paint");
  EXPECT_TRUE(m.HasColor("_Color"));
  EXPECT_TRUE(m.HasTexture("_MainTex"));
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_FALSE(m.HasInt("_isEraser"));

  // The version is compared, not matched to a number, as callers only need to see that it has
  // grown.
  const uint64_t v = m.version();
  m.SetInt("_isEraser", 1);
  EXPECT_GT(m.version(), v);
  EXPECT_EQ(m.GetInt("_isEraser"), 1);
  EXPECT_FALSE(m.HasFloat("_isEraser")) << "kinds are separate";

  LogCapture log;
  // A missing colour is reported in the log and read as clear, so a wrong name neither throws nor
  // stops the frame.
  EXPECT_EQ(m.GetColor("_TintColor"), Color::Clear());
  EXPECT_TRUE(log.Contains("no colour property \"_TintColor\""));

  auto tex = std::make_shared<Texture2D>(4, 4);
  m.SetMainTexture(tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  EXPECT_TRUE(Material(ShaderKind::Particle).IsTransparent());
}

TEST(Texture, OnlyAppliedChangesReachTheUploader) {
  Texture2D tex(64, 32, PixelFormat::RGBA8, Color::White());
  EXPECT_EQ(tex.dirtyRect(), (PixelRect{0, 0, 64, 32})) << "a new texture uploads whole";
  // Without this the whole-texture rectangle of a new texture would still be pending and would
  // swallow the small one tested below.
  tex.ClearDirty();
  const uint64_t v = tex.version();

  tex.SetPixel(10, 5, Color::Red());
  tex.SetPixel(12, 7, Color::Red());
  // x = 100 lies past the width of 64. Had it been counted, the dirty rectangle would stretch to
  // the right edge or beyond.
  tex.SetPixel(100, 5, Color::Red());  // outside: ignored
  EXPECT_EQ(tex.version(), v) << "nothing published before Apply";
  EXPECT_FALSE(tex.IsDirty());
  EXPECT_EQ(tex.GetPixel(10, 5), Color::Red()) << "the CPU copy changes at once";

  tex.Apply();
  EXPECT_GT(tex.version(), v);
  // The smallest rectangle around both pixels: x runs from 10 to 12 and y from 5 to 7, so it is 3
  // wide and 3 high.
  EXPECT_EQ(tex.dirtyRect(), (PixelRect{10, 5, 3, 3}));

  // A canvas hands over only the rectangle a stroke changed.
  Image canvas(64, 32, PixelFormat::RGBA8, Color::Black());
  tex.ClearDirty();
  tex.CopyRect(canvas, {30, 10, 4, 2});
  tex.Apply();
  EXPECT_EQ(tex.dirtyRect(), (PixelRect{30, 10, 4, 2}));
  // The copied rectangle covers x 30 to 33 and y 10 to 11, so (31, 11) took the canvas's black,
  // while (34, 11) is the first column outside and keeps its white.
  EXPECT_EQ(tex.GetPixel(31, 11), Color::Black());
  EXPECT_EQ(tex.GetPixel(34, 11), Color::White());
}

}  // namespace
}  // namespace gz
