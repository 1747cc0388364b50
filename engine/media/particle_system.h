#pragma once
// ParticleSystem: a CPU particle emitter simulated in world space. Particles leave a cone around
// the object's forward (+z) axis at a constant rate over time (plus optional bursts), fall with a
// share of gravity, and die at the end of their lifetime. The budget is fixed: the particle
// buffer is made once for max_particles and never grows while playing.
//
//   auto& jet = shower.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
//       .max_particles = 400, .start_lifetime = 0.8f, .start_speed = 4.0f,
//       .gravity_modifier = 1.0f, .rate_over_time = 120.0f, .shape = {.angle = 8.0f, .radius = 0.05f}});
//   jet.Play();
//   jet.SetEmissionRate(60);  // settable while playing
//
// States: Play() starts (or resumes) emitting; Stop() stops emitting and lets the living
// particles play out; Clear() removes the living particles. Play and Stop also reach the
// systems on the active objects below (an effect made of a jet and the mist under it starts
// and stops as one), unless asked not to. IsPlaying() is true from Play()
// until Stop() (or until a non-looping system's duration has passed and its last particle died).
// The ParticleSimulation system advances every system on an active object once a frame, in
// FramePhase::AfterLateUpdate, by the frame's scaled time.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "engine/media/renderer.h"

namespace gz {

// A value drawn uniformly from [min, max] per particle; one number gives a constant.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ConeShape {
  float angle = 25.0f;  // degrees between the axis and the cone's side
  float radius = 1.0f;  // of the disc particles start on, in the object's local xy plane
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct ParticleSystemDef {
  int max_particles = 1000;   // the fixed budget (at most 100,000); emission beyond it is dropped
  float duration = 5.0f;      // one cycle, in seconds
  bool looping = true;        // false: emission ends after one cycle
  bool play_on_awake = true;  // starts playing whenever the object becomes active
  FloatRange start_lifetime = 5.0f;
  FloatRange start_speed = 5.0f;
  FloatRange start_size = 1.0f;
  Color start_color = Color::White();
  // Colour and size over a particle's life: multiplied from 1 at birth to these at death.
  Color end_color_factor = Color::White();
  float end_size_factor = 1.0f;
  float gravity_modifier = 0.0f;  // × 9.81 m/s² downwards
  float rate_over_time = 10.0f;   // particles per second
  std::vector<ParticleBurst> bursts;
  ConeShape shape;
  uint64_t seed = 0;  // 0: drawn from the engine generator when the component is made
};

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float size = 1.0f;
  Color color = Color::White();
  float age = 0.0f;  // seconds since birth
  float lifetime = 1.0f;
  float start_size = 1.0f;
  Color start_color = Color::White();

  float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Renderer {
  GZ_COMPONENT(ParticleSystem)
 public:
  explicit ParticleSystem(ParticleSystemDef def = {});
  ParticleSystem(const ParticleSystem& other);

  RendererKind kind() const override { return RendererKind::Particles; }

  // ---- Playing -------------------------------------------------------------------------
  void Play(bool with_children = true);
  void Stop(bool with_children = true);  // stop emitting; living particles play out
  void Clear();  // remove every living particle
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  // Playing, or particles still alive.
  bool IsRunning() const { return playing_ || !live_.empty(); }
  // Emits `count` particles at once (within the budget), playing or not.
  void Emit(int count);

  // ---- Settings ------------------------------------------------------------------------
  float emissionRate() const { return def_.rate_over_time; }
  void SetEmissionRate(float particles_per_second);
  void SetStartColor(Color c) { def_.start_color = c; }
  const ParticleSystemDef& settings() const { return def_; }
  // Changes take effect for particles born afterwards; a new budget applies at the next step.
  ParticleSystemDef& EditSettings() { return def_; }
  void SetRandomSeed(uint64_t seed) { rng_.Seed(seed); }

  // ---- What the renderer draws ---------------------------------------------------------
  std::span<const Particle> particles() const { return live_; }
  int particleCount() const { return static_cast<int>(live_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycle_time_; }
  // Particles live in the world.
  Mat4 drawMatrix() const override { return Mat4::Identity(); }
  Bounds localBounds() const override;

  // ---- Simulation ----------------------------------------------------------------------
  // Advances by dt seconds: ages and moves particles, then emits. The ParticleSimulation
  // system calls it every frame; tests may call it directly.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;

 private:
  void PlaySelf();
  void StopSelf();
  // The systems on the active objects below this one (not this one).
  std::vector<ParticleSystem*> Children() const;
  void EnsureBudget();
  void Spawn(int count, float dt_since_birth);
  void Integrate(float dt);

  ParticleSystemDef def_;
  RandomGenerator rng_;
  std::vector<Particle> live_;  // reserved to the budget; dead ones are swapped out
  bool playing_ = false;
  bool emitting_ = false;
  float cycle_time_ = 0.0f;
  double emit_accumulator_ = 0.0;
  size_t next_burst_ = 0;
};

}  // namespace gz
