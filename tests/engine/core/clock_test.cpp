// Long sessions: the clocks, and everything that waits on them, keep to the frame after hours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/routine.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kTenMinutes = 10 * 60 * 60;
constexpr int64_t kFiveHours = 5 * 60 * 60 * 60;

struct Host : Component {
  GZ_COMPONENT(Host)
};

struct FixedCounter : Component {
  GZ_COMPONENT(FixedCounter)
  int64_t steps = 0;
  void FixedUpdate() override { ++steps; }
};

Routine ResumeAfter(World* w, int64_t* frame, float seconds) {
  co_await WaitForSeconds{seconds};
  *frame = w->time().frameCount;
}

void StepFrames(Harness& h, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) h.world().Step(h.dt());
}

// A float clock at ten minutes moves in steps of 61 µs, so thirty 1/60 s frames summed there
// fall short of 0.5 s and the wait ends a frame late; at five hours it is off by far more.
TEST(Clocks, AHalfSecondWaitLastsThirtyFramesAfterHoursOfPlay) {
  for (const int64_t played : {int64_t{0}, kTenMinutes, kFiveHours}) {
    Harness h(kFrame);
    Host* host = nullptr;
    h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    StepFrames(h, played);
    int64_t resumed = -1;
    host->StartCoroutine(ResumeAfter(&h.world(), &resumed, 0.5f));
    GameObject& doomed = h.world().CreateObject("Doomed");
    Ref<GameObject> doomed_ref(doomed);
    h.world().Destroy(doomed, 0.5f);
    h.Step(29);
    EXPECT_EQ(resumed, -1) << played << " frames played";
    EXPECT_TRUE(doomed_ref) << played << " frames played";
    h.Step();
    EXPECT_EQ(resumed, played + 29) << played << " frames played: the 30th frame resumes it";
    EXPECT_FALSE(doomed_ref) << played << " frames played";
  }
}

// Five hours at 60 fps, with the time scale at a half: every clock is the plain product, and the
// fixed steps are exactly as many as the scaled time holds.
TEST(Clocks, FiveHoursOfFramesSumExactlyAndRunEveryFixedStep) {
  Harness h(kFrame);
  FixedCounter* counter = nullptr;
  h.Build([&](Scene& s) { counter = &s.CreateObject("Counter").AddComponent<FixedCounter>(); });
  h.world().SetTimeScale(0.5f);
  StepFrames(h, kFiveHours);
  const Time& t = h.world().time();
  const double unscaled = static_cast<double>(kFiveHours) * kFrame;
  const double scaled = static_cast<double>(kFiveHours) * static_cast<double>(kFrame * 0.5f);
  EXPECT_NEAR(t.unscaledTimeAsDouble, unscaled, unscaled * 1e-9);
  EXPECT_NEAR(t.timeAsDouble, scaled, scaled * 1e-9);
  EXPECT_NEAR(t.realtimeSinceStartup, unscaled, unscaled * 1e-9);
  const auto expected_steps = static_cast<int64_t>(std::floor(scaled / t.fixedDeltaTime));
  EXPECT_EQ(counter->steps, expected_steps);
  const double fixed = static_cast<double>(expected_steps) * t.fixedDeltaTime;
  EXPECT_NEAR(t.fixedTimeAsDouble, fixed, fixed * 1e-9);
  // The float views are the doubles rounded, not float sums of their own.
  EXPECT_EQ(t.time, static_cast<float>(t.timeAsDouble));
  EXPECT_EQ(t.unscaledTime, static_cast<float>(t.unscaledTimeAsDouble));
  EXPECT_EQ(t.fixedTime, static_cast<float>(t.fixedTimeAsDouble));
}

// One NaN in a sum stays there for the rest of the session: a broken frame time or time scale
// counts as no time (said once), and the clocks go on from where they were.
TEST(Clocks, AFrameTimeOrScaleThatIsNotANumberCountsAsNoTime) {
  Harness h(kFrame);
  h.Step();
  h.world().Step(std::numeric_limits<float>::quiet_NaN());
  h.world().Step(std::numeric_limits<float>::infinity());
  h.world().SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  h.Step();
  h.world().SetTimeScale(std::numeric_limits<float>::infinity());
  h.Step();
  const Time& t = h.world().time();
  EXPECT_EQ(t.frameCount, 5);
  EXPECT_NEAR(t.unscaledTimeAsDouble, 3.0 * kFrame, 1e-9);
  EXPECT_NEAR(t.timeAsDouble, kFrame + 100.0 * kFrame, 1e-6);  // the scale: none, then at most 100
  EXPECT_NEAR(t.realtimeSinceStartup, 3.0 * kFrame, 1e-9);
  EXPECT_EQ(h.log().Count("is not a finite number of seconds"), 1);
}

}  // namespace
}  // namespace gz
