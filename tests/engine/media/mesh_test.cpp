// Meshes: the procedural shapes content builds on, and the mesh's own bookkeeping.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/media/mesh_shapes.h"

namespace gz {
namespace {

// A shape to build and the extents its bounds must have, measured from the centre.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vec3 half_size;
};

// Every shape: front faces wind clockwise seen from outside (so their normal points away from
// the centre), normals are unit and outward, texture coordinates stay in [0, 1], bounds fit.
TEST(MeshShapes, FacesPointOutwardWithValidStreams) {
  // Sizes are full lengths, so the expected extents are half of them. The capsule's height
  // includes its round ends: 3 gives 1.5, not 1.5 plus the radius.
  const ShapeCase cases[] = {
      {"sphere", [] { return CreateSphereMesh({.radius = 0.5f}); }, {0.5f, 0.5f, 0.5f}},
      {"box", [] { return CreateBoxMesh({.size = {1, 2, 3}}); }, {0.5f, 1, 1.5f}},
      {"cylinder", [] { return CreateCylinderMesh({.radius = 0.5f, .height = 2}); }, {0.5f, 1, 0.5f}},
      {"capsule", [] { return CreateCapsuleMesh({.radius = 0.5f, .height = 3}); }, {0.5f, 1.5f, 0.5f}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = c.make();
    ASSERT_TRUE(mesh->Validate());
    ASSERT_GT(mesh->triangleCount(), 0);
    const auto& p = mesh->vertices();
    const auto& t = mesh->triangles();
    int inward = 0;
    for (size_t k = 0; k < t.size(); k += 3) {
      // The cross product of two edges gives the side the triangle faces. These shapes are convex
      // and centred on the origin, so the centroid itself points outward and a positive dot
      // product means an outward face. A triangle without area gives 0 and is counted as a failure
      // too.
      const Vec3 face = Vec3::Cross(p[t[k + 1]] - p[t[k]], p[t[k + 2]] - p[t[k]]);
      const Vec3 centroid = (p[t[k]] + p[t[k + 1]] + p[t[k + 2]]) / 3.0f;
      if (Vec3::Dot(face, centroid) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << "triangles facing inwards";
    for (size_t v = 0; v < p.size(); ++v) {
      EXPECT_NEAR(mesh->normals()[v].Length(), 1.0f, 1e-4f);
      EXPECT_GE(Vec3::Dot(mesh->normals()[v], p[v]), 0.0f);
      EXPECT_GE(mesh->uv()[v].x, 0.0f);
      EXPECT_LE(mesh->uv()[v].x, 1.0f);
      EXPECT_GE(mesh->uv()[v].y, 0.0f);
      EXPECT_LE(mesh->uv()[v].y, 1.0f);
    }
    EXPECT_EQ(mesh->bounds().extents, c.half_size);
  }
}

TEST(MeshShapes, QuadFacesACameraLookingAlongZ) {
  auto quad = CreateQuadMesh({.size = {2, 1}, .columns = 2, .rows = 1});
  // Two columns and one row need 3 x 2 corner points, shared between the cells.
  ASSERT_EQ(quad->vertexCount(), 6);
  const auto& p = quad->vertices();
  const auto& t = quad->triangles();
  const Vec3 face = Vec3::Cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
  EXPECT_LT(face.z, 0.0f) << "front faces a camera at -z";
  // uv (0, 0) at the bottom-left corner, (1, 1) at the top-right.
  for (size_t v = 0; v < p.size(); ++v) {
    // x runs from -1 to 1 over a width of 2, so it is halved before the shift; y already spans
    // just 1, from -0.5 to 0.5.
    EXPECT_FLOAT_EQ(quad->uv()[v].x, p[v].x / 2 + 0.5f);
    EXPECT_FLOAT_EQ(quad->uv()[v].y, p[v].y + 0.5f);
  }
}

TEST(Mesh, SubMeshesAndVersion) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2}, 0);
  m.SetTriangles({0, 2, 3}, 1);
  m.SetTriangles({0, 1, 3, 1, 2, 3}, 0);  // grows sub-mesh 0; sub-mesh 1 moves along
  ASSERT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.GetTriangles(0).size(), 6u);
  ASSERT_EQ(m.GetTriangles(1).size(), 3u);
  // The second index of {0, 2, 3}: growing sub-mesh 0 from three to six indices must not shift
  // what sub-mesh 1 reads.
  EXPECT_EQ(m.GetTriangles(1)[1], 2u);
  EXPECT_EQ(m.triangleCount(), 3);

  LogCapture log;
  const uint64_t v = m.version();
  // Four vertices allow indices 0 to 3, so 9 is refused and the triangles set above stay for the
  // normals below.
  m.SetTriangles({0, 1, 9});
  EXPECT_TRUE(log.Contains("out of range"));
  EXPECT_EQ(m.version(), v) << "a rejected change changes nothing";
  m.RecalculateNormals();
  EXPECT_GT(m.version(), v);
  // Triangle 0, 1, 3 has the edges (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1).
  EXPECT_EQ(m.normals()[0], Vec3(0, 0, -1));
}

}  // namespace
}  // namespace gz
