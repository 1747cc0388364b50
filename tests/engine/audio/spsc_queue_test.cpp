#include "engine/audio/spsc_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace gz {
namespace {

struct Item {
  uint32_t sequence;
  uint32_t check;  // a second word, so a torn or stale slot shows up
};

TEST(SpscQueue, FillsToCapacityThenRefusesAndKeepsOrder) {
  SpscQueue<int> q(5);
  const size_t capacity = q.Capacity();
  ASSERT_GE(capacity, 5u);
  for (size_t i = 0; i < capacity; ++i) ASSERT_TRUE(q.TryPush(static_cast<int>(i)));
  EXPECT_FALSE(q.TryPush(-1));
  EXPECT_EQ(q.SizeApprox(), capacity);
  // Wrap around the ring several times.
  int expected = 0, next = static_cast<int>(capacity);
  for (int round = 0; round < 3 * static_cast<int>(capacity); ++round) {
    int v = -1;
    ASSERT_TRUE(q.TryPop(v));
    EXPECT_EQ(v, expected++);
    ASSERT_TRUE(q.TryPush(next++));
  }
  int v;
  for (size_t i = 0; i < capacity; ++i) ASSERT_TRUE(q.TryPop(v));
  EXPECT_FALSE(q.TryPop(v));
}

TEST(SpscQueue, AGroupGoesInWholeOrNotAtAll) {
  SpscQueue<int> q(8);
  const int five[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(q.TryPushAll(five, 5));
  EXPECT_FALSE(q.TryPushAll(five, q.Capacity() - 4));  // one too many: nothing goes in
  EXPECT_EQ(q.SizeApprox(), 5u);
  int v;
  for (int expected = 1; expected <= 5; ++expected) {
    ASSERT_TRUE(q.TryPop(v));
    EXPECT_EQ(v, expected);
  }
  ASSERT_TRUE(q.TryPushAll(five, 5));  // across the end of the ring
  ASSERT_TRUE(q.TryPushAll(five, 2));
  for (int expected : {1, 2, 3, 4, 5, 1, 2}) {
    ASSERT_TRUE(q.TryPop(v));
    EXPECT_EQ(v, expected);
  }
  EXPECT_FALSE(q.TryPop(v));
}

// A producer and a consumer thread hammer a small queue (so it is full and empty often):
// every item arrives once, in order, intact.
TEST(SpscQueue, ProducerAndConsumerThreadsLoseAndReorderNothing) {
  constexpr uint32_t kCount = 2'000'000;
  SpscQueue<Item> q(64);
  std::thread producer([&] {
    for (uint32_t i = 0; i < kCount;) {
      if (q.TryPush({i, ~i * 2654435761u}))
        ++i;
      else
        std::this_thread::yield();
    }
  });
  uint32_t expected = 0;
  uint32_t bad = 0;
  while (expected < kCount) {
    Item item;
    if (!q.TryPop(item)) continue;
    if (item.sequence != expected || item.check != ~expected * 2654435761u) ++bad;
    expected = item.sequence + 1;
  }
  producer.join();
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(expected, kCount);
  Item rest;
  EXPECT_FALSE(q.TryPop(rest));
}

}  // namespace
}  // namespace gz
