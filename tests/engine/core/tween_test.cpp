// Tweens and their easing curves.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ease.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
  EaseShape shape;
};

TEST(Ease, ValuesAtKnownPoints) {
  const EaseShape unit_amplitude{.amplitude = 1.0f};
  const EaseShape small_amplitude{.amplitude = 0.5f};  // acts as 1
  const EaseCase cases[] = {
      {Ease::OutQuad, 0.5f, 0.75f, {}},
      {Ease::OutElastic, 0.0f, 0.0f, {}},
      {Ease::OutElastic, 1.0f, 1.0f, {}},
      {Ease::OutElastic, 0.1f, 1.8461398f, {}},
      {Ease::OutElastic, 0.25f, 0.7008444f, {}},
      {Ease::OutElastic, 0.5f, 0.9783663f, {}},
      {Ease::OutElastic, 0.75f, 1.0055243f, {}},
      {Ease::OutElastic, 0.1f, 1.25f, unit_amplitude},
      {Ease::OutElastic, 0.5f, 1.015625f, unit_amplitude},
      {Ease::OutElastic, 0.1f, 1.25f, small_amplitude},
      {Ease::OutBack, 0.25f, 0.8174097f, {}},
      {Ease::OutBack, 0.5f, 1.0876975f, {}},
      {Ease::OutBack, 0.8f, 1.0464506f, {}},
      {Ease::OutBounce, 1.0f, 1.0f, {}},
      {Ease::InOutSine, 0.5f, 0.5f, {}},
      // Each half of InOutElastic swings with a period of 0.45 unless one is given.
      {Ease::InOutElastic, 0.4f, -0.0586031f, {}},
      {Ease::InOutElastic, 0.6f, 1.1763201f, {}},
      {Ease::InOutElastic, 0.75f, 0.9891832f, {.period = 0.3f}},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.shape), c.expected, 1e-5f)
        << EaseName(c.ease) << " at " << c.t << " amplitude " << c.shape.amplitude;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << EaseName(static_cast<Ease>(e));
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << EaseName(static_cast<Ease>(e));
  }
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([&](Scene& s) { obj = &s.CreateObject("Handle"); });
  }
  Harness h{0.1f};
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, EndsOnTheExactTargetThenUpdateThenComplete) {
  std::vector<std::string> calls;
  Vec3 at_complete;
  h.world().tweens().MoveLocal(obj->transform(), {1, 2, 3},
                               {.duration = 0.35f,
                                .ease = Ease::OutElastic,
                                .on_update = [&] { calls.push_back("update"); },
                                .on_complete = [&] {
                                  calls.push_back("complete");
                                  at_complete = obj->transform().localPosition();
                                }});
  h.Step(3);
  EXPECT_TRUE(calls.size() == 3 && calls.back() == "update");
  h.Step(1);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "update");
  EXPECT_EQ(calls.back(), "complete");
  EXPECT_EQ(at_complete, Vec3(1, 2, 3));
  EXPECT_EQ(h.world().tweens().Count(), 0);
}

// The float sum of the steps lands just short of the duration; the tween still ends in the frame
// that reaches it, and a delay starts playing in the frame that reaches it.
TEST(TweenTiming, EndsAndStartsInTheFrameThatReachesTheTime) {
  const struct {
    float dt, delay, duration;
    int play_frames, complete_frames;  // frames stepped until on_play, until on_complete
  } cases[] = {{0.02f, 0.0f, 0.1f, 1, 5},       {0.02f, 0.0f, 1.0f, 1, 50},
               {1.0f / 60.0f, 0.0f, 1.0f, 1, 60}, {0.02f, 0.1f, 0.2f, 5, 15},
               {0.02f, 0.2f, 0.1f, 10, 15},
               // An hour's delay: a float sum of the frames would be seconds late by then.
               {1.0f / 60.0f, 3600.0f, 0.5f, 216000, 216030}};
  for (const auto& c : cases) {
    Harness h(c.dt);
    int frames = 0, played_at = -1, completed_at = -1;
    h.world().tweens().ValueFrom(nullptr, 0, 1, [](float) {},
                                 {.duration = c.duration, .delay = c.delay,
                                  .on_play = [&] { played_at = frames; },
                                  .on_complete = [&] { completed_at = frames; }});
    for (frames = 1; frames <= c.complete_frames + 1; ++frames) h.Step();
    EXPECT_EQ(played_at, c.play_frames) << c.dt << " " << c.delay << " " << c.duration;
    EXPECT_EQ(completed_at, c.complete_frames) << c.dt << " " << c.delay << " " << c.duration;
  }
}

// A cycle far shorter than the frame must not run its callbacks thousands of times a frame (or
// for good, when it is shorter than the clock's rounding); the cycles it skips still count.
TEST(TweenTiming, CyclesFarShorterThanTheFrameRunABoundedNumberOfTimesAndStillCount) {
  const struct {
    const char* what;
    float duration;
    int loops;
    LoopMode mode;
    int complete_frame;  // -1: endless
    float value;         // after `frames` frames of 0.1 s
    int frames;
  } cases[] = {
      {"endless, a ten-millionth of a second", 1e-7f, -1, LoopMode::Restart, -1, 1.0f, 3},
      {"endless, below any float step", 1e-30f, -1, LoopMode::Restart, -1, 1.0f, 3},
      // The frame ends a quarter into leg 1000 (forward), or into leg 999 (back).
      {"ping-pong, on a forward leg", 0.1f / 1000.25f, -1, LoopMode::PingPong, -1, 0.25f, 1},
      {"ping-pong, on a backward leg", 0.1f / 999.25f, -1, LoopMode::PingPong, -1, 0.75f, 1},
      {"ten thousand loops over a second", 1e-4f, 10000, LoopMode::Restart, 10, 1.0f, 12},
      {"a million loops within one frame", 1e-8f, 1000000, LoopMode::Restart, 1, 1.0f, 2},
  };
  for (const auto& c : cases) {
    Harness h(0.1f);
    int frame = 0, updates_this_frame = 0, most_updates = 0, completed = 0, completed_at = -1;
    float value = -1.0f;
    h.world().tweens().ValueFrom(nullptr, 0, 1, [&](float v) { value = v; },
                                 {.duration = c.duration, .ease = Ease::Linear, .loops = c.loops,
                                  .loop_mode = c.mode,
                                  .on_update = [&] { most_updates = std::max(most_updates, ++updates_this_frame); },
                                  .on_complete = [&] {
                                    ++completed;
                                    completed_at = frame;
                                  }});
    for (frame = 1; frame <= c.frames; ++frame) {
      updates_this_frame = 0;
      h.Step();
    }
    EXPECT_LE(most_updates, 100) << c.what;
    EXPECT_EQ(completed, c.complete_frame < 0 ? 0 : 1) << c.what;
    EXPECT_EQ(completed_at, c.complete_frame) << c.what;
    if (c.mode == LoopMode::PingPong) {
      EXPECT_NEAR(value, c.value, 1e-3f) << c.what;
    } else if (c.complete_frame > 0) {
      EXPECT_EQ(value, c.value) << c.what;
    } else {
      EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << c.what << ": " << value;
    }
  }
}

TEST_F(TweenTest, KillByIdStopsEveryTweenWithoutCompletion) {
  int completed = 0;
  auto& tw = h.world().tweens();
  tw.MoveLocal(obj->transform(), {5, 0, 0}, {.duration = 1, .id = "spring", .on_complete = [&] { ++completed; }});
  tw.Scale(obj->transform(), {2, 2, 2}, {.duration = 1, .id = "spring", .on_complete = [&] { ++completed; }});
  tw.Delay(nullptr, 0.5f, [&] { ++completed; }, {.id = "other"});
  tw.Delay(nullptr, 0.5f, [&] { ++completed; });
  h.Step(2);
  const Vec3 frozen = obj->transform().localPosition();
  tw.Kill("");  // no id is nobody's id
  tw.Kill("spring");
  EXPECT_FALSE(tw.IsTweening("spring"));
  h.Step(20);
  EXPECT_EQ(completed, 2);  // "other" and the one without an id
  EXPECT_EQ(obj->transform().localPosition(), frozen);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartValueWhenItStartsPlaying) {
  bool played = false;
  h.world().tweens().MoveLocal(obj->transform(), {10, 0, 0},
                               {.duration = 1.0f, .ease = Ease::Linear, .delay = 0.5f,
                                .on_play = [&] { played = true; }});
  h.Step(2);
  obj->transform().SetLocalPosition({4, 0, 0});  // moved during the delay
  h.Step(3);  // 0.5 s: starts playing now, from 4
  EXPECT_TRUE(played);
  EXPECT_NEAR(obj->transform().localPosition().x, 4.0f, 1e-4f);
  h.Step(5);  // half way
  EXPECT_NEAR(obj->transform().localPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, EndlessPingPongGoesBackAndForthAndDiesWithItsObject) {
  float value = 1.0f;
  h.world().tweens().Value(obj, [&] { return value; }, [&](float v) { value = v; }, 0.0f,
                           {.duration = 1.0f, .ease = Ease::Linear, .loops = -1,
                            .loop_mode = LoopMode::PingPong});
  h.Step(10);
  EXPECT_NEAR(value, 0.0f, 1e-4f);
  h.Step(5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  h.Step(5);
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  h.world().Destroy(*obj);
  h.Step();
  EXPECT_EQ(h.world().tweens().Count(), 0);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedDiesWithoutItsActions) {
  int updates = 0, completed = 0;
  h.world().tweens().MoveLocal(obj->transform(), {1, 0, 0},
                               {.duration = 0.5f,
                                .id = "fly",
                                .on_update = [&] { ++updates; },
                                .on_complete = [&] { ++completed; }});
  h.Step();
  h.world().Destroy(*obj);
  EXPECT_EQ(h.world().tweens().Count(), 0);  // gone at once, not at the next advance
  EXPECT_FALSE(h.world().tweens().IsTweening("fly"));
  h.Step(10);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ATweenMadeInACallbackFirstAdvancesInTheNextFrame) {
  float value = 0.0f;
  auto& tw = h.world().tweens();
  tw.Delay(nullptr, 0.1f, [&] {
    tw.ValueFrom(nullptr, 0.0f, 1.0f, [&](float v) { value = v; },
                 {.duration = 1.0f, .ease = Ease::Linear});
  });
  h.Step();
  EXPECT_EQ(value, 0.0f);
  h.Step();
  EXPECT_NEAR(value, 0.1f, 1e-5f);
}


// lerp(a, b, 1) is not b in floats (1.7 + (0.7 - 1.7) is 0.70000005): the end is written as given.
TEST_F(TweenTest, EveryKindEndsBitExactOnItsTarget) {
  auto& tw = h.world().tweens();
  const TweenDef quick{.duration = 0.1f, .ease = Ease::Linear};
  float value = 1.7f, from_value = 0.0f;
  tw.Value(obj, [&] { return value; }, [&](float v) { value = v; }, 0.7f, quick);
  tw.ValueFrom(obj, -2.3f, 0.9f, [&](float v) { from_value = v; }, quick);
  Color color{1.7f, 0.3f, -2.3f, 1.0f};
  tw.Value(obj, [&] { return color; }, [&](Color c) { color = c; }, Color{0.7f, -0.4f, 0.9f, 0.35f}, quick);
  obj->transform().SetLocalPosition({1.7f, 0.3f, 1.7f});
  tw.MoveLocal(obj->transform(), {0.7f, -0.4f, 0.35f}, quick);
  h.Step(2);
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(from_value, 0.9f);
  EXPECT_TRUE(color.r == 0.7f && color.g == -0.4f && color.b == 0.9f && color.a == 0.35f);
  const Vec3 p = obj->transform().localPosition();
  EXPECT_TRUE(p.x == 0.7f && p.y == -0.4f && p.z == 0.35f) << p.x << " " << p.y << " " << p.z;
}

// Finished tweens are kept for the next ones: a later tween must start from its own object's
// value and run only its own actions, never those of the tween that ran before it.
TEST_F(TweenTest, ATweenMadeAfterOthersFinishedRunsOnlyItsOwnActionsFromItsOwnStart) {
  auto& tw = h.world().tweens();
  int first_done = 0, second_done = 0;
  obj->transform().SetLocalPosition({5, 0, 0});
  tw.MoveLocal(obj->transform(), {6, 0, 0},
               {.duration = 0.1f, .on_complete = [&] { ++first_done; }});
  tw.RotateLocal(obj->transform(), {0, 0, 90},
                 {.duration = 0.1f, .on_update = [&] { ++first_done; }});
  h.Step(2);
  ASSERT_EQ(first_done, 2);
  ASSERT_EQ(tw.Count(), 0);

  obj->transform().SetLocalPosition({-2, 0, 0});
  std::vector<float> xs;
  tw.MoveLocalAxis(obj->transform(), Axis::X, 0.0f,
                   {.duration = 0.2f,
                    .ease = Ease::Linear,
                    .on_update = [&] { xs.push_back(obj->transform().localPosition().x); },
                    .on_complete = [&] { ++second_done; }});
  tw.Delay(nullptr, 0.2f, nullptr);  // a tween with no value and no actions at all
  h.Step(3);
  EXPECT_EQ(first_done, 2);
  EXPECT_EQ(second_done, 1);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], -1.0f, 1e-5f);  // halfway from its own start, not from the old tween's
  EXPECT_EQ(xs[1], 0.0f);
}

// Chaining: a callback starts more tweens, which grows the list while that callback runs.
TEST_F(TweenTest, CallbacksMayStartTweensWhileTheyRun) {
  auto& tw = h.world().tweens();
  int made = 0;
  auto make_many = [&tw, &made] {
    for (int i = 0; i < 64; ++i) tw.Delay(nullptr, 5.0f, nullptr);
    made += 64;  // reads the callback's captures after the list has grown
  };
  tw.ValueFrom(nullptr, 0, 1, [](float) {}, {.duration = 0.1f, .on_play = make_many});
  tw.ValueFrom(nullptr, 0, 1, [](float) {}, {.duration = 0.1f, .on_update = make_many});
  tw.ValueFrom(nullptr, 0, 1, [](float) {}, {.duration = 0.1f, .on_complete = make_many});
  h.Step();
  EXPECT_EQ(made, 64 * 3);  // one frame plays each to its end
  EXPECT_EQ(tw.Count(), 64 * 3);
}

}  // namespace
}  // namespace gz
