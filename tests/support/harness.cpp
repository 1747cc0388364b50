/*
 * Drives a world frame by frame for tests. Touches are queued in the input source that the
 * constructor hands to the world, and a later Step delivers them. The gestures therefore step
 * between events, giving each its own frame.
 */
#include "tests/support/harness.h"

#include <cmath>

namespace gz::test {

Harness::Harness(float dt, int screen_width, int screen_height)
    : world_(std::make_unique<World>(WorldConfig{.deterministic_clock = true})), dt_(dt) {
  world_->SetInputSource(&input_);
  world_->input().SetScreenSize(screen_width, screen_height);
}

// The world holds a pointer to input_, which is declared after it and would otherwise be destroyed
// first.
Harness::~Harness() { world_.reset(); }

Scene& Harness::Build(const SceneBuilder& builder, std::string name) {
  return world_->BuildScene(std::move(name), builder);
}

bool Harness::Open(const std::function<void(SceneRegistry&)>& registrar, std::string_view name) {
  registrar(world_->sceneRegistry());
  return world_->OpenScene(name);
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(dt_);
}

void Harness::StepSeconds(float seconds) {
  // The small margin absorbs float error: a quotient of 60.000004 gives 60 frames, not 61.
  Step(static_cast<int>(std::ceil(seconds / dt_ - 1e-4f)));
}

bool Harness::StepUntil(const std::function<bool()>& pred, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (pred()) return true;
    Step();
  }
  // Checks once more, because the last step may have met the condition.
  return pred();
}

void Harness::Drag(int finger, Vec2 from, Vec2 to, int frames) {
  TouchBegin(finger, from);
  Step();
  for (int i = 1; i <= frames; ++i) {
    TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Step();
  }
  TouchEnd(finger, to);
  Step();
}

void Harness::Tap(Vec2 p, int finger) {
  TouchBegin(finger, p);
  Step();
  TouchEnd(finger, p);
  Step();
}

bool Harness::TapObject(const std::string& path) {
  GameObject* g = world_->Find(path);
  if (!g || !resolver_) return false;
  std::optional<Vec2> p = resolver_(*g);
  if (!p) return false;
  Tap(*p);
  return true;
}

}  // namespace gz::test
