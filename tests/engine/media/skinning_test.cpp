// Skinning and blend shapes through the renderer and the frame, as the face uses them.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/media/skinning_system.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A strip along the x axis of its object, hung from two bones: Root at the object's origin and
// Tip one unit further, child of Root. The object stands away from the origin and is turned, so a
// mix-up of spaces shows.
struct Strip {
  test::Harness h;
  GameObject* object = nullptr;
  Transform* root = nullptr;
  Transform* tip = nullptr;
  SkinnedMeshRenderer* skin = nullptr;

  static constexpr Vec3 kRootOnly{0.5f, 0, 0};  // weighted to Root
  static constexpr Vec3 kHalf{1.5f, 0, 0};      // half Root, half Tip
  static constexpr Vec3 kTipOnly{2.0f, 0, 0};   // weighted to Tip

  Strip() {
    World& w = h.world();
    object = &w.CreateObject("Strip");
    object->transform().SetPosition({5, 1, 0});
    object->transform().SetRotation(Quat::Euler(0, 30, 0));
    root = &w.CreateObject("Root", object).transform();
    tip = &w.CreateObject("Tip", &root->gameObject()).transform();
    tip->SetLocalPosition({1, 0, 0});

    auto mesh = std::make_shared<Mesh>("Strip");
    mesh->SetVertices({kRootOnly, kHalf, kTipOnly});
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->SetBoneWeights({BoneWeight::Single(0), BoneWeight::Two(0, 0.5f, 1, 0.5f), BoneWeight::Single(1)});
    const Mat4 mesh_world = object->transform().localToWorldMatrix();
    mesh->SetBindPoses({root->worldToLocalMatrix() * mesh_world, tip->worldToLocalMatrix() * mesh_world});

    skin = &object->AddComponent<SkinnedMeshRenderer>(mesh);
    skin->bones = {*root, *tip};
    skin->rootBone = *root;
  }

  Vec3 WorldVertex(int i) const {
    return skin->drawMatrix().MultiplyPoint3x4(skin->posedMesh().positions.at(static_cast<size_t>(i)));
  }
};

TEST(Skinning, TwoBoneStripFollowsItsBones) {
  for (PoseSpace space : {PoseSpace::Local, PoseSpace::World}) {
    SCOPED_TRACE(space == PoseSpace::Local ? "local space" : "world space");
    Strip s;
    s.skin->poseSpace = space;
    s.h.Step();
    // At the bind pose every vertex sits where the mesh has it.
    const Mat4 mesh_world = s.object->transform().localToWorldMatrix();
    ExpectNear(s.WorldVertex(2), mesh_world.MultiplyPoint3x4(Strip::kTipOnly), "tip vertex at rest");

    s.tip->SetLocalRotation(Quat::Euler(0, 0, 90));
    s.h.Step();
    const Vec3 tip_expected = s.tip->TransformPoint({1, 0, 0});
    ASSERT_GT(Vec3::Distance(tip_expected, mesh_world.MultiplyPoint3x4(Strip::kTipOnly)), 0.5f);
    ExpectNear(s.WorldVertex(2), tip_expected, "vertex on the tip bone turns with it");
    ExpectNear(s.WorldVertex(0), s.root->TransformPoint(Strip::kRootOnly), "vertex on the root bone stays");
    const Vec3 midway = (s.root->TransformPoint(Strip::kHalf) + s.tip->TransformPoint({0.5f, 0, 0})) * 0.5f;
    ExpectNear(s.WorldVertex(1), midway, "half-weighted vertex lands midway");

    const Vec3 n = s.skin->drawMatrix().MultiplyVector(s.skin->posedMesh().normals[2]).Normalized();
    ExpectNear(n, s.tip->TransformDirection({0, 1, 0}), "normal turns with the tip bone");
  }
}

TEST(Skinning, PosesOnlyWhenSomethingChanged) {
  Strip s;
  auto& system = s.h.world().GetSystem<SkinningSystem>();
  s.h.Step();
  EXPECT_EQ(system.lastPosedCount(), 1);  // first sight
  const uint64_t version = s.skin->posedMesh().version;
  s.h.Step();
  EXPECT_EQ(system.lastPosedCount(), 0);
  EXPECT_EQ(s.skin->posedMesh().version, version);

  s.tip->SetLocalRotation(Quat::Euler(0, 0, 45));
  s.h.Step();
  EXPECT_EQ(system.lastPosedCount(), 1) << "a turned bone re-poses";
  // Moving the object above the bones moves them too (their world pose changed).
  s.object->transform().SetPosition({0, 0, 0});
  s.h.Step();
  EXPECT_EQ(system.lastPosedCount(), 1) << "a moved parent re-poses";
  s.h.Step();
  EXPECT_EQ(system.lastPosedCount(), 0);
}

// A quad whose corners 0 and 1 a "Smile" shape lifts by 2 and 4, and whose corner 3 a "Wide"
// shape pushes by 1.
std::shared_ptr<Mesh> ShapedQuad(bool reversed_shapes = false) {
  auto mesh = CreateQuadMesh();
  std::vector<Vec3> smile(4), wide(4);
  smile[0] = {0, 2, 0};
  smile[1] = {0, 4, 0};
  wide[3] = {1, 0, 0};
  if (reversed_shapes) {
    mesh->AddBlendShape("Wide", wide);
    mesh->AddBlendShape("Smile", smile);
  } else {
    mesh->AddBlendShape("Smile", smile);
    mesh->AddBlendShape("Wide", wide);
  }
  return mesh;
}

TEST(BlendShapes, WeightsScaleOffsetsOnTheZeroToHundredScale) {
  test::Harness h;
  auto mesh = ShapedQuad();
  ASSERT_EQ(mesh->blendShape(0).vertices.size(), 2u) << "shapes keep only the vertices they move";
  auto& face = h.world().CreateObject("Face").AddComponent<SkinnedMeshRenderer>(mesh);

  ASSERT_TRUE(face.SetBlendShapeWeight("Smile", 50));
  h.Step();
  const auto& rest = mesh->vertices();
  const auto& posed = face.posedMesh().positions;
  ExpectNear(posed[0], rest[0] + Vec3(0, 1, 0), "vertex at half the offset at 50");
  ExpectNear(posed[1], rest[1] + Vec3(0, 2, 0), "every vertex of the shape moves");
  ExpectNear(posed[3], rest[3], "a shape at 0 moves nothing");
  ExpectNear(posed[2], rest[2], "vertices outside the shapes stay");

  face.SetBlendShapeWeight(1, 100);
  h.Step();
  ExpectNear(face.posedMesh().positions[0], rest[0] + Vec3(0, 1, 0), "shapes add up");
  ExpectNear(face.posedMesh().positions[3], rest[3] + Vec3(1, 0, 0), "full offset at 100");

  // Switching to a mesh with the same shapes in another order keeps the expression.
  face.SetSharedMesh(ShapedQuad(/*reversed_shapes=*/true));
  EXPECT_FLOAT_EQ(face.GetBlendShapeWeight("Smile"), 50.0f);
  EXPECT_FLOAT_EQ(face.GetBlendShapeWeight("Wide"), 100.0f);
  EXPECT_FLOAT_EQ(face.GetBlendShapeWeight(0), 100.0f);

  EXPECT_FALSE(face.SetBlendShapeWeight("Frown", 10));
  EXPECT_TRUE(h.log().Contains("no blend shape 'Frown'"));
}

// Vertices cut after the shapes were added: the shapes move the vertices that are left and
// write nothing past them (the sanitizer build sees any stray write).
TEST(BlendShapes, AShapeOutlivingACutOfTheVerticesMovesOnlyThoseLeft) {
  auto mesh = ShapedQuad();
  const Vec3 first = mesh->vertices()[0];
  mesh->SetVertices({first});  // Smile's run over vertices 0-1 now ends at 0; Wide's vertex 3 is gone
  PosedMesh pose;
  const float weights[] = {100, 100};
  PoseMesh(*mesh, weights, {}, pose);
  ASSERT_EQ(pose.vertexCount(), 1);
  ExpectNear(pose.positions[0], first + Vec3(0, 2, 0), "the vertex left still takes its offset");
}

}  // namespace
}  // namespace gz
