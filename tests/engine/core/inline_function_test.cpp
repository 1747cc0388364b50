// The callable that tweens keep their actions in: small captures in place, big ones on the heap,
// both copied and moved like std::function.

#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace gz {
namespace {

using Small = InlineFunction<int(int), 32>;

TEST(InlineFunction, CopiesAndMovesSmallAndBigCallablesWithTheirOwnState) {
  auto life = std::make_shared<int>(7);
  std::array<int, 32> big{};  // far past the buffer: kept on the heap
  big[31] = 100;
  const Small cases[] = {
      [life](int x) { return *life + x; },
      [big](int x) { return big[31] + x; },
  };
  const int expected[] = {8, 101};
  for (int i = 0; i < 2; ++i) {
    Small copy = cases[i];
    EXPECT_EQ(copy(1), expected[i]);
    Small moved = std::move(copy);
    EXPECT_FALSE(copy) << "a moved-from function is empty";
    EXPECT_EQ(moved(1), expected[i]);
    moved = cases[1 - i];
    EXPECT_EQ(moved(1), expected[1 - i]);
    EXPECT_EQ(cases[i](1), expected[i]) << "the original keeps its own callable";
  }
  EXPECT_EQ(life.use_count(), 2) << "only the original in the table still holds the capture";
}

TEST(InlineFunction, EmptyWhenMadeFromNothingAndThrowsWhenCalledEmpty) {
  const std::function<int(int)> none;
  int (*null_pointer)(int) = nullptr;
  for (const Small& f : {Small(), Small(nullptr), Small(none), Small(null_pointer)}) {
    EXPECT_FALSE(f);
    EXPECT_THROW(f(1), std::bad_function_call);
  }
  const std::function<int(int)> twice = [](int x) { return 2 * x; };
  EXPECT_EQ(Small(twice)(4), 8);
}

}  // namespace
}  // namespace gz
