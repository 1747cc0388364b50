#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// A row of targets in front of the origin, looking along +z:
//   x = 0:  Near ball (z 5, layer 0), Far box (z 10, layer 3)
//   x = 2:  a disabled ball (z 3), a ball on an inactive object (z 4), then Back box (z 12)
//   x = -2: a trigger ball (z 8)
//   x = 4:  a ball of radius 0.5 on an object scaled by 2 (z 6)
//   x = -4: a unit box turned 45 degrees about y, an edge towards the rays (z 6)
// and, made last, a ball and a box whose objects were sent to no number (NaN) by a bug upstream:
// they are never hit, so they take no cast from the real targets.
class RaycastScene : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = h.world();
    Ball(w, "Near", {0, 0, 5}, 0);
    Box(w, "Far", {0, 0, 10}, {2, 2, 2}, 3);
    Ball(w, "Disabled", {2, 0, 3}, 0).SetEnabled(false);
    GameObject& parent = w.CreateObject("Parent");
    GameObject& hidden = w.CreateObject("Inactive", &parent);
    hidden.transform().SetPosition({2, 0, 4});
    hidden.AddComponent<SphereCollider>(0.5f);
    parent.SetActive(false);
    Box(w, "Back", {2, 0, 12}, {1, 1, 1}, 0);
    Ball(w, "Trigger", {-2, 0, 8}, 0).isTrigger = true;
    Ball(w, "Scaled", {4, 0, 6}, 0).transform().SetLocalScale({2, 2, 2});
    Box(w, "Turned", {-4, 0, 6}, {1, 1, 1}, 0).transform().SetEulerAngles({0, 45, 0});
    Ball(w, "Lost ball", {std::nanf(""), 0, 5}, 0);
    Box(w, "Lost box", {0, std::nanf(""), 5}, {1, 1, 1}, 0);
  }
  static SphereCollider& Ball(World& w, const char* name, Vec3 at, int layer) {
    GameObject& g = w.CreateObject(name);
    g.transform().SetPosition(at);
    g.SetLayer(layer);
    return g.AddComponent<SphereCollider>(0.5f);
  }
  static BoxCollider& Box(World& w, const char* name, Vec3 at, Vec3 size, int layer) {
    GameObject& g = w.CreateObject(name);
    g.transform().SetPosition(at);
    g.SetLayer(layer);
    return g.AddComponent<BoxCollider>(size);
  }
  test::Harness h;
};

struct RayCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float max_distance;
  uint32_t mask;
  const char* expect;  // object name, or "" for no hit
  float distance;
};

TEST_F(RaycastScene, TableOfCasts) {
  const float inf = kInfiniteDistance;
  const RayCase cases[] = {
      {"nearest wins", {0, 0, 0}, {0, 0, 1}, inf, kAllLayers, "Near", 4.5f},
      {"mask leaves out the near ball", {0, 0, 0}, {0, 0, 1}, inf, LayerBit(3), "Far", 9.0f},
      {"mask with no target layer", {0, 0, 0}, {0, 0, 1}, inf, LayerBit(7), "", 0},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, kAllLayers, "", 0},
      {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.6f, kAllLayers, "Near", 4.5f},
      {"disabled and inactive ignored", {2, 0, 0}, {0, 0, 1}, inf, kAllLayers, "Back", 11.5f},
      {"triggers are hit", {-2, 0, 0}, {0, 0, 1}, inf, kAllLayers, "Trigger", 7.5f},
      {"scale grows the ball", {4, 0, 0}, {0, 0, 1}, inf, kAllLayers, "Scaled", 5.0f},
      {"turned box, beside its front edge", {-3.9f, 0, 0}, {0, 0, 1}, inf, kAllLayers, "Turned",
       6.0f - 0.70710678f + 0.1f},
      {"from inside the near ball", {0, 0, 5}, {0, 0, 1}, inf, kAllLayers, "Far", 4.0f},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, kAllLayers, "", 0},
      {"slanted onto the far box's top", {0, 3, 0}, {0, -2.0f / 10.0f, 1}, inf, LayerBit(3), "Far",
       std::sqrt(1.0f + 0.04f) * 10.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = Physics::Raycast(h.world(), Ray(c.origin, c.direction), c.max_distance, c.mask);
    if (c.expect[0] == '\0') {
      EXPECT_FALSE(hit) << "hit " << hit->gameObject->name;
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, c.expect);
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    const Ray ray(c.origin, c.direction);
    EXPECT_TRUE(hit->point == ray.GetPoint(hit->distance));
    EXPECT_NEAR(hit->normal.Length(), 1.0f, 1e-5f);
    EXPECT_LT(Vec3::Dot(hit->normal, ray.direction), 0.0f) << "normal faces the ray";
  }
}

TEST_F(RaycastScene, NormalsAllAndOverlaps) {
  World& w = h.world();
  auto near = Physics::Raycast(w, Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(near);
  EXPECT_TRUE(near->normal == Vec3(0, 0, -1));
  auto top = Physics::Raycast(w, Ray({0, 5, 10}, {0, -1, 0}), kInfiniteDistance, LayerBit(3));
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->normal == Vec3(0, 1, 0)) << ToString(top->normal);
  EXPECT_NEAR(top->distance, 4.0f, 1e-5f);

  auto all = Physics::RaycastAll(w, Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject->name, "Near");
  EXPECT_EQ(all[1].gameObject->name, "Far");

  // A ball around the point between Near and the disabled ball touches Near only.
  auto touching = Physics::OverlapSphere(w, {1, 0, 4}, 1.0f);
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching[0]->gameObject().name, "Near");
  EXPECT_TRUE(Physics::OverlapSphere(w, {1, 0, 4}, 1.0f, LayerBit(3)).empty());
}

}  // namespace
}  // namespace gz
