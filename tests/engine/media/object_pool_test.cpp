// The object pool that hands out shampoo bubbles: fixed size, inactive copies only.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/media/object_pool.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

int g_awakes = 0;  // across copies: a copied counter field would carry the template's count

struct Wakes : Component {
  GZ_COMPONENT(Wakes)
  void Awake() override { ++g_awakes; }
};

// Takes a pool of three through its whole life: filled, emptied, refused, partly returned and
// fully taken back, with the world's object count as proof that nothing is created or destroyed on
// the way.
TEST(ObjectPool, FixedSizeHandsOutInactiveCopiesOnly) {
  test::Harness h;
  World& w = h.world();
  GameObject& bubble = w.CreateObject("Bubble");
  bubble.AddComponent<Wakes>();
  GameObject& head = w.CreateObject("Head");
  // Set to zero after the template exists, so that a wake of the template itself is not counted
  // against the copies.
  g_awakes = 0;

  ObjectPool pool(w, {.name = "Buble", .prefab = &bubble, .size = 3});
  ASSERT_TRUE(pool.IsCreated());
  ASSERT_EQ(pool.size(), 3);
  // Taken after the pool has made its copies; later spawns and despawns must leave it unchanged.
  const int objects_after_create = w.objectCount();
  for (const auto& ref : pool.objects()) {
    EXPECT_FALSE(ref->activeSelf());
    EXPECT_EQ(ref->parent(), pool.root());
  }
  EXPECT_EQ(g_awakes, 0) << "copies wake at their first spawn";

  GameObject* first = pool.Spawn({1, 2, 3}, Quat::Euler(0, 90, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(first->transform().rotation(), Quat::Euler(0, 90, 0));
  EXPECT_EQ(g_awakes, 1);
  // Moves a spawned object out from under the pool's root, which DespawnAll has to undo below.
  first->transform().SetParent(&head.transform());  // bubbles hang on the head

  GameObject* second = pool.Spawn({}, Quat::Identity());
  GameObject* third = pool.Spawn({}, Quat::Identity());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(second, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(pool.Spawn({}, Quat::Identity()), nullptr) << "an exhausted pool does not grow";
  EXPECT_TRUE(h.log().Contains("ObjectPool 'Buble': all 3 objects are out"));
  EXPECT_EQ(w.objectCount(), objects_after_create);

  pool.Despawn(*second);
  EXPECT_FALSE(second->activeSelf());
  // The other two are still out, so the one just returned is the only object the pool can give.
  EXPECT_EQ(pool.Spawn({}, Quat::Identity()), second) << "a returned object is handed out again";

  pool.DespawnAll();
  EXPECT_EQ(pool.CountInactive(), 3);
  EXPECT_EQ(head.transform().childCount(), 0) << "taken back from wherever they hung";
  for (const auto& ref : pool.objects()) EXPECT_EQ(ref->parent(), pool.root());
  EXPECT_EQ(w.objectCount(), objects_after_create);

  // An object from elsewhere is refused with a log line and left active and in place, rather than
  // being taken into the pool.
  pool.Despawn(head);
  EXPECT_TRUE(h.log().Contains("which this pool did not make"));
  EXPECT_TRUE(head.activeSelf());
}

}  // namespace
}  // namespace gz
