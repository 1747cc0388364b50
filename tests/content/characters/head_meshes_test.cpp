// The head's two meshes: the light one can stand in for the detailed one at any moment, so it
// must paint, bend and smile the same way, on far fewer vertices; the scene draws the detailed
// one unless told otherwise.

#include <gtest/gtest.h>

#include <string>

#include "content/models/head_model.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

class HeadMeshes : public ::testing::TestWithParam<const CharacterDef*> {};

TEST_P(HeadMeshes, TheLightHeadKeepsTheTextureLayoutAndShapesOnFewerVertices) {
  const HeadShape shape(GetParam()->head);
  const auto detailed = models::MakeHeadMesh(shape);
  const auto light = models::MakeHeadMesh(shape, models::kLightHead);
  EXPECT_LT(light->vertexCount(), detailed->vertexCount() / 3);

  ASSERT_EQ(light->blendShapeCount(), detailed->blendShapeCount());
  for (int i = 0; i < detailed->blendShapeCount(); ++i)
    EXPECT_EQ(light->GetBlendShapeName(i), detailed->GetBlendShapeName(i));

  // A texel paints the same spot of the face on either mesh: the detailed vertex nearest in the
  // texture to each light one on the face lies next to it, within about a ring's spacing. (The
  // back of the head has few texels for its size, so neighbours there lie further apart.)
  for (int v = 0; v < light->vertexCount(); ++v) {
    if (light->vertices()[static_cast<size_t>(v)].z > 0.0f) continue;
    const Vec2 uv = light->uv()[static_cast<size_t>(v)];
    float best = 1e9f;
    int nearest = 0;
    for (int w = 0; w < detailed->vertexCount(); ++w) {
      const float d = (detailed->uv()[static_cast<size_t>(w)] - uv).SqrLength();
      if (d < best) best = d, nearest = w;
    }
    ASSERT_LT(Vec3::Distance(light->vertices()[static_cast<size_t>(v)],
                             detailed->vertices()[static_cast<size_t>(nearest)]),
              0.15f)
        << "vertex " << v;
  }
}

GRIMZEL_FOR_EVERY_CHARACTER(HeadMeshes);

// Both meshes come with the scene's head, and the detailed one is drawn.
TEST_P(CharacterSceneTest, TheHeadDrawsTheDetailedMeshByDefault) {
  const auto& face = Component<gz::SkinnedMeshRenderer>("Head");
  const HeadShape shape(character_.head);
  EXPECT_EQ(face.sharedMesh()->vertexCount(), models::MakeHeadMesh(shape)->vertexCount());
}

}  // namespace
}  // namespace grimzel::test
