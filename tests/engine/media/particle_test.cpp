// Particle systems as the shower and the bottles drive them, stepped through real frames.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/media/particle_system.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

// Long-lived particles, so the live count is the number emitted.
ParticleSystemDef Counting(float rate) {
  // The budget of 1000 and the lifetime of 100 seconds lie far beyond what these tests emit or
  // step through, so neither limits the count. A test that needs particles to die shortens the
  // lifetime.
  return {.max_particles = 1000, .play_on_awake = false, .start_lifetime = 100.0f,
          .start_speed = 1.0f, .rate_over_time = rate, .seed = 7};
}

// Each check adds to the count before it, since nothing dies meanwhile: 30 after a second at 30,
// then 120 more for 150. The tolerance of 1 leaves room for rounding at the frame where a particle
// falls due.
TEST(ParticleSystem, EmitsAtTheRateOverTimeAndFollowsRateChanges) {
  test::Harness h;  // 60 frames a second
  auto& ps = h.world().CreateObject("Jet").AddComponent<ParticleSystem>(Counting(30));
  h.Step(10);
  EXPECT_EQ(ps.particleCount(), 0) << "not playing: nothing emitted";
  ps.Play();
  h.Step(60);
  EXPECT_NEAR(ps.particleCount(), 30, 1);

  ps.SetEmissionRate(120);  // while playing, as the shower's water thins or comes back
  h.Step(60);
  EXPECT_NEAR(ps.particleCount(), 150, 1);

  ps.SetEmissionRate(0);
  h.Step(30);
  EXPECT_NEAR(ps.particleCount(), 150, 1);
  // A rate of zero pauses the water but does not stop the system, so raising the rate later needs
  // no new Play().
  EXPECT_TRUE(ps.IsPlaying());
}

TEST(ParticleSystem, StopLetsParticlesLiveOut) {
  test::Harness h;
  ParticleSystemDef def = Counting(60);
  def.start_lifetime = 0.5f;
  auto& ps = h.world().CreateObject("Splash").AddComponent<ParticleSystem>(def);
  ps.Play();
  // 30 frames are half a second, which at 60 a second gives about 30 particles, the oldest just
  // reaching the end of their life.
  h.Step(30);
  const int alive = ps.particleCount();
  ASSERT_GT(alive, 20);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  h.Step(1);
  EXPECT_GT(ps.particleCount(), 0) << "stopping does not clear";
  EXPECT_LE(ps.particleCount(), alive) << "and emits no more";
  // With the single step above this makes 32 frames since the stop, a little over the 30 frames
  // that the youngest particle can live.
  h.Step(31);
  EXPECT_EQ(ps.particleCount(), 0) << "all gone after their lifetime";
  // IsPlaying() is false as soon as Stop() is called; IsRunning() is checked only here, once the
  // last particle has gone.
  EXPECT_FALSE(ps.IsRunning());
}

// The shower's water: one jet with its mist and drops on objects below it. Playing or stopping
// the jet plays or stops them all, unless asked for the jet alone; an inactive one is left be.
TEST(ParticleSystem, PlayAndStopReachTheSystemsBelow) {
  test::Harness h;
  World& w = h.world();
  GameObject& jet_obj = w.CreateObject("Jet");
  GameObject& mist_obj = w.CreateObject("Mist", &jet_obj);
  GameObject& drops_obj = w.CreateObject("Drops", &mist_obj);
  GameObject& off_obj = w.CreateObject("Off", &jet_obj);
  auto& jet = jet_obj.AddComponent<ParticleSystem>(Counting(30));
  auto& mist = mist_obj.AddComponent<ParticleSystem>(Counting(30));
  auto& drops = drops_obj.AddComponent<ParticleSystem>(Counting(30));
  auto& off = off_obj.AddComponent<ParticleSystem>(Counting(30));
  // Must come before jet.Play(), which passes over systems on inactive objects.
  off_obj.SetActive(false);
  // Has no parent, so it shows that Play() goes down the hierarchy and not across the world.
  auto& beside = w.CreateObject("Beside").AddComponent<ParticleSystem>(Counting(30));

  jet.Play();
  EXPECT_TRUE(jet.IsPlaying());
  EXPECT_TRUE(mist.IsPlaying());
  EXPECT_TRUE(drops.IsPlaying()) << "a grandchild too";
  EXPECT_FALSE(off.IsPlaying());
  EXPECT_FALSE(beside.IsPlaying());
  h.Step(30);
  // Half a second at 30 a second is about 15, so the grandchild really emits and is not just
  // marked as playing.
  EXPECT_GT(drops.particleCount(), 10);

  mist.Stop(/*with_children=*/false);
  EXPECT_FALSE(mist.IsPlaying());
  EXPECT_TRUE(drops.IsPlaying());
  // Mist is already stopped, yet the call still has to pass through it to reach the drops below.
  jet.Stop();
  EXPECT_FALSE(jet.IsPlaying());
  EXPECT_FALSE(drops.IsPlaying());
  jet.Play(/*with_children=*/false);
  EXPECT_TRUE(jet.IsPlaying());
  EXPECT_FALSE(mist.IsPlaying());
}

TEST(ParticleSystem, ConeAroundForwardInWorldSpaceWithinAFixedBudget) {
  test::Harness h;
  GameObject& nozzle = h.world().CreateObject("Nozzle");
  nozzle.transform().SetPosition({3, 0, 0});
  nozzle.transform().SetRotation(Quat::Euler(0, 90, 0));  // forward is now +x
  // 600 a second is 10 a frame, so the 40 places are full after about four frames and the later
  // ones test the limit. A life of 10 seconds keeps any place from coming free meanwhile.
  ParticleSystemDef def{.max_particles = 40, .play_on_awake = true, .start_lifetime = 10.0f,
                        .start_speed = 2.0f, .rate_over_time = 600.0f,
                        .shape = {.angle = 10.0f, .radius = 0.1f}, .seed = 3};
  auto& ps = nozzle.AddComponent<ParticleSystem>(def);
  ASSERT_TRUE(ps.IsPlaying()) << "plays on awake";
  h.Step();
  // Kept to compare after the system has filled up: a buffer that grew by reallocating would
  // normally have moved.
  const Particle* buffer = ps.particles().data();
  h.Step(30);
  EXPECT_EQ(ps.particleCount(), 40) << "never beyond the budget";
  EXPECT_EQ(ps.particles().data(), buffer) << "the budget is made once";

  const Vec3 forward = nozzle.transform().forward();
  for (const Particle& p : ps.particles()) {
    // The cone's angle is measured from its axis, so directions may lie up to 10 degrees to either
    // side of forward; the small addition allows for float error.
    EXPECT_LE(Vec3::Angle(p.velocity, forward), 10.0f + 1e-3f);
    EXPECT_NEAR(p.velocity.Length(), 2.0f, 1e-4f);
    EXPECT_GT(Vec3::Dot(p.position - Vec3(3, 0, 0), forward), 0.0f) << "moving away along forward";
  }
  // World-space simulation: moving the emitter leaves its particles where they are.
  const Vec3 before = ps.particles()[0].position;
  nozzle.transform().SetPosition({-50, 0, 0});
  // A step of no time moves no particle by its velocity, so any change in position could only come
  // from the emitter's move.
  ps.Simulate(0.0f);
  EXPECT_EQ(ps.particles()[0].position, before);
}

TEST(ParticleSystem, SameSeedSameParticles) {
  test::Harness h;
  // Both systems get the same definition and so the same seed, 7. The wide cone makes the
  // directions depend on random draws, and positions are compared one by one, so the order of the
  // draws counts as well. Sharing one generator between systems would break this.
  ParticleSystemDef def = Counting(50);
  def.shape = {.angle = 30.0f, .radius = 1.0f};
  def.gravity_modifier = 1.0f;
  auto& a = h.world().CreateObject("A").AddComponent<ParticleSystem>(def);
  auto& b = h.world().CreateObject("B").AddComponent<ParticleSystem>(def);
  a.Play();
  b.Play();
  h.Step(20);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  ASSERT_GT(a.particleCount(), 0);
  for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST(ParticleSystem, NonLoopingBurstPlaysOnce) {
  test::Harness h;
  auto& ps = h.world().CreateObject("Sparkle").AddComponent<ParticleSystem>(ParticleSystemDef{
      .duration = 0.5f, .looping = false, .play_on_awake = false, .start_lifetime = 0.25f,
      .rate_over_time = 0.0f, .bursts = {{.time = 0.0f, .count = 12}}, .seed = 1});
  ps.Play();
  // The burst is due at time 0, so the first frame must already release all 12.
  h.Step();
  EXPECT_EQ(ps.particleCount(), 12);
  // One second is longer than the duration of 0.5 and the lifetime of 0.25 together. A looping
  // system would have fired its burst again at the start of the next cycle.
  h.Step(60);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying()) << "a one-shot ends by itself";
  // Starts the cycle again from time 0; without that the burst's moment would already have passed.
  ps.Play();
  h.Step();
  EXPECT_EQ(ps.particleCount(), 12) << "and plays again on request";
}

}  // namespace
}  // namespace gz
