#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace gz {

namespace {
constexpr float kGravity = 9.81f;

uint64_t SeedFor(const ParticleSystemDef& def) {
  if (def.seed != 0) return def.seed;
  RandomGenerator& g = Random::Engine();
  return (static_cast<uint64_t>(g.NextU32()) << 32) | g.NextU32();
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemDef def) : def_(std::move(def)), rng_(SeedFor(def_)) {
  std::stable_sort(def_.bursts.begin(), def_.bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  EnsureBudget();
}

// A copy starts still and empty with its own budget; an unseeded one draws a new seed.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), def_(other.def_), rng_(SeedFor(other.def_)) {
  EnsureBudget();
}

// ---- Playing -----------------------------------------------------------------------------

void ParticleSystem::Play(bool with_children) {
  PlaySelf();
  if (with_children)
    for (ParticleSystem* c : Children()) c->PlaySelf();
}

void ParticleSystem::Stop(bool with_children) {
  StopSelf();
  if (with_children)
    for (ParticleSystem* c : Children()) c->StopSelf();
}

std::vector<ParticleSystem*> ParticleSystem::Children() const {
  std::vector<ParticleSystem*> out;
  for (Transform* child : transform().children()) {
    const auto below = child->gameObject().GetComponentsInChildren<ParticleSystem>();
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void ParticleSystem::PlaySelf() {
  if (playing_) {
    emitting_ = true;
    return;
  }
  playing_ = true;
  emitting_ = true;
  cycle_time_ = 0.0f;
  emit_accumulator_ = 0.0;
  next_burst_ = 0;
}

void ParticleSystem::StopSelf() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { live_.clear(); }

bool ParticleSystem::IsEmitting() const { return emitting_; }

void ParticleSystem::Emit(int count) {
  EnsureBudget();
  Spawn(count, 0.0f);
}

void ParticleSystem::SetEmissionRate(float particles_per_second) {
  def_.rate_over_time = std::max(0.0f, particles_per_second);
}

// ---- Simulation --------------------------------------------------------------------------

void ParticleSystem::EnsureBudget() {
  const size_t budget = static_cast<size_t>(std::max(0, def_.max_particles));
  if (live_.size() > budget) live_.resize(budget);
  // Reserved once per budget: emitting never allocates.
  if (live_.capacity() < budget) live_.reserve(budget);
}

void ParticleSystem::Spawn(int count, float dt) {
  const size_t budget = static_cast<size_t>(std::max(0, def_.max_particles));
  count = std::min<int>(count, static_cast<int>(budget - std::min(budget, live_.size())));
  if (count <= 0) return;
  const Transform& t = transform();
  const float tan_angle = std::tan(Clamp(def_.shape.angle, 0.0f, 89.0f) * kDeg2Rad);
  const Vec3 gravity{0.0f, -kGravity * def_.gravity_modifier, 0.0f};
  for (int k = 0; k < count; ++k) {
    // A point on the unit disc gives both the start (scaled by the radius) and the spread: the
    // further out a particle starts, the more it leans away from the axis, as a nozzle sprays.
    const Vec2 d = rng_.InsideUnitCircle();
    const Vec3 local_pos{d.x * def_.shape.radius, d.y * def_.shape.radius, 0.0f};
    const Vec3 local_dir = Vec3(d.x * tan_angle, d.y * tan_angle, 1.0f).Normalized();
    Particle p;
    p.lifetime = std::max(1e-4f, rng_.Range(def_.start_lifetime.min, def_.start_lifetime.max));
    p.start_size = rng_.Range(def_.start_size.min, def_.start_size.max);
    p.size = p.start_size;
    p.start_color = def_.start_color;
    p.color = p.start_color;
    p.velocity = t.TransformDirection(local_dir) *
                 rng_.Range(def_.start_speed.min, def_.start_speed.max);
    p.position = t.TransformPoint(local_pos);
    // Spread a frame's births over the frame, so a fast emitter makes a stream, not clumps.
    const float age = dt * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
    if (age > 0.0f) {
      p.velocity += gravity * age;
      p.position += p.velocity * age;
      p.age = age;
    }
    live_.push_back(p);
  }
}

void ParticleSystem::Integrate(float dt) {
  const Vec3 dv{0.0f, -kGravity * def_.gravity_modifier * dt, 0.0f};
  for (size_t i = 0; i < live_.size();) {
    Particle& p = live_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = live_.back();
      live_.pop_back();
      continue;
    }
    p.velocity += dv;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.color = p.start_color * Color::LerpUnclamped(Color::White(), def_.end_color_factor, t);
    p.size = p.start_size * LerpUnclamped(1.0f, def_.end_size_factor, t);
    ++i;
  }
}

void ParticleSystem::Simulate(float dt) {
  EnsureBudget();
  if (dt <= 0.0f) return;
  Integrate(dt);
  if (!emitting_) {
    if (playing_ && !def_.looping && live_.empty() && cycle_time_ >= def_.duration) playing_ = false;
    return;
  }
  const float duration = std::max(1e-3f, def_.duration);
  float remaining = dt;
  // Walk the step cycle by cycle so bursts of a looping system fire once per cycle.
  while (remaining > 0.0f && emitting_) {
    const float span = std::min(remaining, duration - cycle_time_);
    const float to = cycle_time_ + span;
    emit_accumulator_ += static_cast<double>(def_.rate_over_time) * span;
    int count = static_cast<int>(emit_accumulator_);
    emit_accumulator_ -= count;
    // Bursts fire in the step that reaches their time; one at the very end of a cycle too.
    while (next_burst_ < def_.bursts.size() &&
           (def_.bursts[next_burst_].time < to ||
            (to >= duration && def_.bursts[next_burst_].time <= duration))) {
      count += def_.bursts[next_burst_].count;
      ++next_burst_;
    }
    Spawn(count, span);
    cycle_time_ = to;
    remaining -= span;
    if (cycle_time_ >= duration) {
      if (def_.looping) {
        cycle_time_ = 0.0f;
        next_burst_ = 0;
      } else {
        cycle_time_ = duration;
        emitting_ = false;
      }
    }
    if (span <= 0.0f) break;
  }
}

Bounds ParticleSystem::localBounds() const {
  if (live_.empty()) return {transform().position(), {}};
  Vec3 mn = live_[0].position, mx = mn;
  float biggest = 0.0f;
  for (const Particle& p : live_) {
    mn = Vec3::Min(mn, p.position);
    mx = Vec3::Max(mx, p.position);
    biggest = std::max(biggest, p.size);
  }
  Bounds b = Bounds::MinMax(mn, mx);
  b.Expand(biggest);
  return b;
}

// ---- Life cycle --------------------------------------------------------------------------

void ParticleSystem::Awake() { EnsureBudget(); }

void ParticleSystem::OnEnable() {
  // Each system below has its own flag and its own OnEnable.
  if (def_.play_on_awake) Play(/*with_children=*/false);
}

}  // namespace gz
