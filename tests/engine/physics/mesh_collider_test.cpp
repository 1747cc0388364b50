#include "engine/physics/mesh_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/media/mesh.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/physics/detail/shape_tests.h"
#include "engine/physics/detail/triangle_bvh.h"
#include "engine/physics/physics_world.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// A 2 x 2 quad in the xy plane facing -z, uv (0, 0) at the bottom-left and (1, 1) at the
// top-right. Triangle 0 is the upper-left half, triangle 1 the lower-right.
std::shared_ptr<Mesh> TexturedQuad() {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

struct UvCase {
  Vec2 at;  // world x, y the ray passes through
  Vec2 uv;
  int triangle;
};

// The quad stretched to 4 x 2 and moved to z = 5: a ray's texture coordinate, triangle and
// barycentric weights come out of the local space, the distance and point in the world.
TEST(MeshCollider, HitGivesTextureCoordinateAndTriangle) {
  test::Harness h;
  GameObject& g = h.world().CreateObject("Quad");
  g.transform().SetPosition({1, 0, 5});
  g.transform().SetLocalScale({2, 1, 1});
  g.AddComponent<MeshCollider>(TexturedQuad());

  const UvCase cases[] = {
      {{1, 0}, {0.5f, 0.5f}, -1},  // on the diagonal: either triangle
      {{0, 0.5f}, {0.25f, 0.75f}, 0},
      {{2.5f, -0.5f}, {0.875f, 0.25f}, 1},
      {{-0.9f, -0.9f}, {0.025f, 0.05f}, 0},
      {{2.9f, 0.9f}, {0.975f, 0.95f}, 1},
  };
  for (const UvCase& c : cases) {
    SCOPED_TRACE(ToString(c.at));
    auto hit = Physics::Raycast(h.world(), Ray({c.at.x, c.at.y, -3}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.0f, 1e-5f);
    EXPECT_TRUE(hit->point == Vec3(c.at.x, c.at.y, 5));
    EXPECT_TRUE(hit->normal == Vec3(0, 0, -1));
    EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-5f);
    if (c.triangle >= 0) {
      EXPECT_EQ(hit->triangleIndex, c.triangle);
    }
    const Vec3 b = hit->barycentricCoordinate;
    EXPECT_NEAR(b.x + b.y + b.z, 1.0f, 1e-5f);
  }
  // Off the quad, and from behind (the back is not hit unless asked for).
  EXPECT_FALSE(Physics::Raycast(h.world(), Ray({3.2f, 0, -3}, {0, 0, 1})));
  EXPECT_FALSE(Physics::Raycast(h.world(), Ray({1, 0, 9}, {0, 0, -1})));
  g.GetComponent<MeshCollider>()->hitBackfaces = true;
  auto back = Physics::Raycast(h.world(), Ray({1, 0, 9}, {0, 0, -1}));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->normal == Vec3(0, 0, 1)) << "a back-face hit's normal still faces the ray";
}

// A ray along the edge two triangles share belongs to one of them: strokes over a sphere's
// meridians must not drop points (a camera on the sphere's axis looks along its seams).
TEST(MeshCollider, RaysAlongSharedEdgesStillHit) {
  test::Harness h;
  GameObject& g = h.world().CreateObject("Head");
  g.AddComponent<MeshCollider>(CreateSphereMesh({.radius = 1.5f, .segments = 72, .rings = 54}));
  int missed = 0;
  for (int i = 0; i <= 100; ++i) {
    const Vec3 from{0, -0.55f, -11.2f};
    const Vec3 to{0, -1.2f + 2.4f * static_cast<float>(i) / 100.0f, -1.3f};
    if (!Physics::Raycast(h.world(), Ray(from, to - from))) ++missed;
  }
  EXPECT_EQ(missed, 0);
}

// The tree must find exactly what testing every triangle finds: nearest ray hits (both sides)
// and nearest points, over a soup of random triangles and random rays.
TEST(TriangleBvh, AgreesWithTestingEveryTriangle) {
  RandomGenerator rng(7);
  std::vector<Vec3> p;
  std::vector<uint32_t> idx;
  for (int t = 0; t < 600; ++t) {
    const Vec3 c{rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f)};
    for (int k = 0; k < 3; ++k) {
      idx.push_back(static_cast<uint32_t>(p.size()));
      p.push_back(c + Vec3{rng.Range(-0.6f, 0.6f), rng.Range(-0.6f, 0.6f), rng.Range(-0.6f, 0.6f)});
    }
  }
  detail::TriangleBvh tree;
  tree.Build(p, idx);
  ASSERT_GT(tree.nodeCount(), 100);

  int grazing = 0, hits = 0;
  for (int r = 0; r < 400; ++r) {
    const Vec3 o{rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f), rng.Range(-8.0f, 8.0f)};
    const Vec3 d = (Vec3{rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)} - o).Normalized();
    // Brute force: the ray against each triangle's plane, then inside by the nearest point.
    // A ray that grazes an edge within float noise may go either way; such rays are skipped.
    float best = kInfiniteDistance, graze = kInfiniteDistance;
    int best_tri = -1;
    for (int t = 0; t < 600; ++t) {
      const Vec3 a = p[idx[t * 3]], b = p[idx[t * 3 + 1]], c = p[idx[t * 3 + 2]];
      const Vec3 n = Vec3::Cross(b - a, c - a);
      const float denom = Vec3::Dot(n, d);
      if (std::fabs(denom) < 1e-9f) continue;
      const float s = Vec3::Dot(n, a - o) / denom;
      if (s < 0) continue;
      float u, v;
      const Vec3 q = o + d * s;
      const float off = (detail::ClosestPointOnTriangle(q, a, b, c, u, v) - q).Length();
      if (off > 1e-4f) continue;
      if (off > 1e-6f) {
        graze = std::min(graze, s);
      } else if (s < best) {
        best = s;
        best_tri = t;
      }
    }
    if (graze < best) {
      ++grazing;
      continue;
    }
    detail::BvhRayHit hit;
    const bool found = tree.Raycast(o, d, kInfiniteDistance, false, hit);
    ASSERT_EQ(found, best_tri >= 0) << "ray " << r;
    if (found) {
      EXPECT_NEAR(hit.t, best, 1e-3f) << "ray " << r;
      hits += 1;
    }

    const Vec3 q = o * 0.5f;
    float nearest = kInfiniteDistance;
    for (int t = 0; t < 600; ++t) {
      float u, v;
      const Vec3 c = detail::ClosestPointOnTriangle(q, p[idx[t * 3]], p[idx[t * 3 + 1]], p[idx[t * 3 + 2]], u, v);
      nearest = std::min(nearest, (c - q).SqrLength());
    }
    detail::BvhPointHit ph;
    ASSERT_TRUE(tree.ClosestPoint(q, kInfiniteDistance, ph));
    EXPECT_NEAR(ph.sqrDistance, nearest, 1e-4f) << "point " << r;
  }
  EXPECT_LT(grazing, 10) << "too few rays were compared";
  EXPECT_GT(hits, 100) << "the rays must mostly hit for the comparison to mean something";
}

// Geometry gone wrong upstream must cost hits, not the game: a vertex that is not a number or
// infinite (a bad bone) leaves the rest of the head hittable, and triangles left pointing past
// vertices that were cut are not read.
TEST(MeshCollider, BrokenGeometryLosesHitsButNeverCrashes) {
  test::Harness h;
  auto mesh = CreateSphereMesh({.radius = 1.0f, .segments = 24, .rings = 12});
  // Vertices on the front of the head, where the rays below land.
  for (size_t v = 0; v < mesh->vertices().size(); v += 37)
    if (mesh->vertices()[v].z < -0.5f) mesh->EditVertices()[v].x = std::nanf("");
  mesh->EditVertices()[100] = {std::numeric_limits<float>::infinity(), 0, 0};
  GameObject& g = h.world().CreateObject("Head");
  auto& col = g.AddComponent<MeshCollider>(mesh);
  int hits = 0, rays = 0;
  for (float x = -0.7f; x <= 0.7f; x += 0.05f)
    for (float y = -0.7f; y <= 0.7f; y += 0.05f) {
      ++rays;
      auto hit = col.Raycast(Ray({x, y, -5}, {0, 0, 1}));
      if (!hit) continue;
      ++hits;
      ASSERT_TRUE(std::isfinite(hit->distance)) << ToString(Vec2{x, y});
      EXPECT_NEAR(hit->point.Length(), 1.0f, 0.05f) << ToString(Vec2{x, y});
    }
  EXPECT_GT(hits, rays * 3 / 4) << "the head round the broken vertices still takes the rays";

  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_FALSE(col.Raycast(Ray({0.1f, 0.2f, -5}, {0, 0, 1})));
  EXPECT_FALSE(col.Raycast(Ray({0.1f, 0.2f, -5}, {0, 0, 1})));
  EXPECT_EQ(h.log().Count("point past its 3 vertices"), 1) << "said once per change";
  mesh->SetTriangles({0, 1, 2});
  EXPECT_TRUE(col.Raycast(Ray({0.4f, 0.6f, -5}, {0, 0, 1})));
  g.transform().SetPosition({0, std::nanf(""), 0});
  EXPECT_FALSE(col.Raycast(Ray({0.4f, 0.6f, -5}, {0, 0, 1}))) << "an object at no number is not hit";
}

// The tree is rebuilt when the mesh's version moves, not on every query; a followed pose
// refits it, and the hits follow the pose.
TEST(MeshCollider, RebuildsOnlyWhenTheGeometryChanges) {
  test::Harness h;
  auto mesh = TexturedQuad();
  GameObject& g = h.world().CreateObject("Face");
  auto& col = g.AddComponent<MeshCollider>(mesh);
  const Ray ray({0.5f, 0.5f, -5}, {0, 0, 1});

  ASSERT_TRUE(col.Raycast(ray));
  ASSERT_TRUE(col.Raycast(ray));
  EXPECT_EQ(col.buildCount(), 1);
  for (Vec3& v : mesh->EditVertices()) v.z = 2.0f;
  auto moved = col.Raycast(ray);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->distance, 7.0f, 1e-5f);
  EXPECT_EQ(col.buildCount(), 2);

  // A blend shape pushes the whole quad 1 further away; the collider follows the posed mesh.
  const std::vector<Vec3> push(4, Vec3{0, 0, 1});
  mesh->AddBlendShape("Push", push);
  auto& skin = g.AddComponent<SkinnedMeshRenderer>(mesh);
  col.FollowPose(&skin);
  skin.SetBlendShapeWeight("Push", 100.0f);
  skin.UpdatePose();
  auto posed = col.Raycast(ray);
  ASSERT_TRUE(posed);
  EXPECT_NEAR(posed->distance, 8.0f, 1e-5f);
  const int builds = col.buildCount();
  skin.SetBlendShapeWeight("Push", 50.0f);
  skin.UpdatePose();
  auto half = col.Raycast(ray);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->distance, 7.5f, 1e-5f);
  EXPECT_EQ(col.buildCount(), builds) << "a new pose refits";
  EXPECT_GE(col.refitCount(), 1);
}

}  // namespace
}  // namespace gz
