// Particle steps whose time or counts are out of all proportion: each ends at once, within the
// budget, and a system that is merely fast still emits at its rate.

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ParticleSteps, HugeStepsRatesAndBurstsEndAtOnceWithinTheBudget) {
  const struct {
    const char* what;
    float duration, rate, step;
    std::vector<ParticleBurst> bursts;
    int at_least, at_most;  // particles alive after the step
  } cases[] = {
      {"a million seconds of millisecond cycles", 1e-3f, 50, 1e6f, {}, 50, 200},
      {"a year in one step, with a burst each cycle", 0.5f, 0, 3.2e7f, {{.time = 0.1f, .count = 3}}, 1, 200},
      {"an infinite step", 1e-3f, 50, kInf, {}, 0, 0},
      {"a step that is not a number", 1e-3f, 50, kNaN, {}, 0, 0},
      {"a rate no count holds", 1.0f, 1e30f, 0.1f, {}, 200, 200},
      {"an infinite rate", 1.0f, kInf, 0.1f, {}, 0, 0},
      {"bursts that overflow a sum", 1.0f, 0, 0.1f, {{.time = 0, .count = INT_MAX}, {.time = 0, .count = INT_MAX}}, 200, 200},
      // A stalled frame of a fast system: the skipped cycles still emit, as the rate says.
      {"a tenth of a second of millisecond cycles", 1e-3f, 1000, 0.1f, {}, 95, 105},
  };
  for (const auto& c : cases) {
    test::Harness h;
    auto& ps = h.world().CreateObject("Jet").AddComponent<ParticleSystem>(ParticleSystemDef{
        .max_particles = 200, .duration = c.duration, .play_on_awake = false, .start_lifetime = 10.0f,
        .start_speed = 1.0f, .rate_over_time = c.rate, .bursts = c.bursts, .seed = 3});
    ps.Play();
    ps.Simulate(c.step);
    EXPECT_GE(ps.particleCount(), c.at_least) << c.what;
    EXPECT_LE(ps.particleCount(), c.at_most) << c.what;
    ps.Simulate(1.0f / 60.0f);  // and it goes on as before
    EXPECT_TRUE(ps.IsPlaying()) << c.what;
    EXPECT_LE(ps.particleCount(), 200) << c.what;
  }
}

// A stall longer than the particles live: only the births of the last lifetime are alive after
// it, whether they fall in the skipped cycles or in the ones walked.
TEST(ParticleSteps, AStallLeavesOnlyTheLastLifetimesBirthsAlive) {
  test::Harness h;
  auto& ps = h.world().CreateObject("Jet").AddComponent<ParticleSystem>(ParticleSystemDef{
      .max_particles = 1000, .duration = 0.2f, .play_on_awake = false, .start_lifetime = 1.0f,
      .start_speed = 1.0f, .rate_over_time = 100, .seed = 3});
  ps.Play();
  ps.Simulate(5.0f);
  EXPECT_GE(ps.particleCount(), 95);
  EXPECT_LE(ps.particleCount(), 105);
}

// A budget no effect needs is kept to one that cannot reserve gigabytes, and says so.
TEST(ParticleSteps, AnAbsurdBudgetIsCappedWithAWarning) {
  test::Harness h;
  auto& ps = h.world().CreateObject("Jet").AddComponent<ParticleSystem>(ParticleSystemDef{
      .max_particles = 2000000000, .play_on_awake = false, .start_lifetime = 10.0f, .rate_over_time = 0});
  EXPECT_TRUE(h.log().Contains("lower max_particles"));
  ps.Emit(INT_MAX);
  EXPECT_EQ(ps.particleCount(), 100000);
}

}  // namespace
}  // namespace gz
