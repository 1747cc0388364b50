#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace gz {

namespace {
constexpr float kGravity = 9.81f;
// Cycles one step walks at most. A step of many cycles (a frame after a long stall, a tiny
// duration) would otherwise loop once per cycle; particles born in the cycles skipped would
// have died within the step anyway unless they outlive it, and those few are not worth the loop.
constexpr double kMaxCyclesPerStep = 4.0;
// Far more than any effect draws; a budget read from content beyond it would reserve gigabytes.
constexpr int kMaxBudget = 100000;

size_t BudgetOf(const ParticleSystemDef& def) { return static_cast<size_t>(std::clamp(def.max_particles, 0, kMaxBudget)); }

uint64_t SeedFor(const ParticleSystemDef& def) {
  if (def.seed != 0) return def.seed;
  RandomGenerator& g = Random::Engine();
  return (static_cast<uint64_t>(g.NextU32()) << 32) | g.NextU32();
}
}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemDef def) : def_(std::move(def)), rng_(SeedFor(def_)) {
  if (def_.max_particles > kMaxBudget)
    Log::Warning("ParticleSystem: a budget of " + std::to_string(def_.max_particles) + " particles is kept to " +
                 std::to_string(kMaxBudget) + "; lower max_particles");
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
  def_.rate_over_time = particles_per_second > 0.0f ? particles_per_second : 0.0f;  // NaN too
}

// ---- Simulation --------------------------------------------------------------------------

void ParticleSystem::EnsureBudget() {
  const size_t budget = BudgetOf(def_);
  if (live_.size() > budget) live_.resize(budget);
  // Reserved once per budget: emitting never allocates.
  if (live_.capacity() < budget) live_.reserve(budget);
}

void ParticleSystem::Spawn(int count, float dt) {
  const size_t budget = BudgetOf(def_);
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
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;  // NaN or infinite: no time a particle can live
  Integrate(dt);
  if (!emitting_) {
    if (playing_ && !def_.looping && live_.empty() && cycle_time_ >= def_.duration) playing_ = false;
    return;
  }
  const float duration = std::max(1e-3f, std::isfinite(def_.duration) ? def_.duration : 1e-3f);
  const double rate = def_.rate_over_time > 0.0f && std::isfinite(def_.rate_over_time) ? def_.rate_over_time : 0.0;
  // Nothing spawns beyond the budget, so counting further only risks overflowing the count.
  const auto budget = static_cast<double>(BudgetOf(def_));
  double remaining = dt;
  if (def_.looping && remaining > duration * kMaxCyclesPerStep) {
    const double skipped = (std::floor(remaining / duration) - (kMaxCyclesPerStep - 1.0)) * duration;
    remaining -= skipped;
    // What the skipped cycles emit, at the rate and in their bursts, counting only the births
    // recent enough to be alive still: the walked cycles after them age them by `remaining` too.
    const double lifetime = std::max(def_.start_lifetime.min, def_.start_lifetime.max);
    const double window = std::clamp(lifetime - remaining, 0.0, skipped);
    double bursts = 0.0;
    for (const ParticleBurst& b : def_.bursts) bursts += std::max(0, b.count);
    const double births = std::min(rate * window + bursts * std::floor(window / duration), budget);
    if (births >= 1.0) Spawn(static_cast<int>(births), static_cast<float>(window));
  }
  // Walk the step cycle by cycle so bursts of a looping system fire once per cycle.
  while (remaining > 0.0 && emitting_) {
    const float span = static_cast<float>(std::min(remaining, static_cast<double>(duration - cycle_time_)));
    const float to = cycle_time_ + span;
    emit_accumulator_ = std::min(emit_accumulator_ + rate * span, budget + 1.0);
    auto count = static_cast<int64_t>(emit_accumulator_);
    emit_accumulator_ -= static_cast<double>(count);
    // Bursts fire in the step that reaches their time; one at the very end of a cycle too.
    while (next_burst_ < def_.bursts.size() &&
           (def_.bursts[next_burst_].time < to ||
            (to >= duration && def_.bursts[next_burst_].time <= duration))) {
      count = std::min<int64_t>(count + std::max(0, def_.bursts[next_burst_].count), static_cast<int64_t>(budget));
      ++next_burst_;
    }
    Spawn(static_cast<int>(count), span);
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
