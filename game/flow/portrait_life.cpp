/*
 * Runs two independent countdowns, one for glances and one for blinks, on the same frame time.
 * Start must record the rest rotations first, because Update builds each pose from them and not
 * from the last frame's pose, so no error piles up.
 */
#include "game/flow/portrait_life.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref_remap.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"

namespace grimzel {

namespace {

constexpr float kBlinkSeconds = 0.16f;
constexpr float kUpperLidClosed = -48.0f;  // degrees about the lid's x
constexpr float kLowerLidClosed = -18.0f;
constexpr float kEyeFollow = 12.0f;  // how fast the eyes catch up with a glance, per second

}  // namespace

void PortraitLife::Start() {
  for (int side = 0; side < 2; ++side) {
    if (Eyes[side]) eye_rest_[side] = Eyes[side]->localRotation();
    if (UpperLids[side]) upper_rest_[side] = UpperLids[side]->localRotation();
    if (LowerLids[side]) lower_rest_[side] = LowerLids[side]->localRotation();
  }
  // Six portraits woken together must not glance and blink in step.
  next_glance_ = gz::Random::Range(0.3f, 2.0f);
  next_blink_ = gz::Random::Range(0.5f, 3.5f);
}

void PortraitLife::Update() {
  const float dt = time().deltaTime;
  // A frame of no length leaves the timers and the pose as they are.
  if (!(dt > 0.0f)) return;
  next_glance_ -= dt;
  if (next_glance_ <= 0.0f) {
    // Now and then straight ahead, at whoever is choosing.
    look_target_ = gz::Random::Value() < 0.3f ? gz::Vec2{}
                                              : gz::Vec2{gz::Random::Range(-1.0f, 1.0f),
                                                         gz::Random::Range(-0.6f, 0.6f)};
    next_glance_ = gz::Random::Range(0.8f, 2.6f);
  }
  // The exponential makes the easing independent of the frame rate: one step of 1/30 s closes 33%
  // of the gap, and so do two steps of 1/60 s.
  const float k = 1.0f - std::exp(-kEyeFollow * dt);
  look_ = look_ + (look_target_ - look_) * k;
  const gz::Quat turn = gz::Quat::Euler(-look_.y * GlanceDegrees, look_.x * GlanceDegrees, 0.0f);
  for (int side = 0; side < 2; ++side)
    if (Eyes[side]) Eyes[side]->SetLocalRotation(turn * eye_rest_[side]);

  next_blink_ -= dt;
  // The countdown also runs during a blink, so the 2 to 5 seconds count from one blink's start to
  // the next.
  if (blink_ < 0.0f && next_blink_ <= 0.0f) {
    blink_ = 0.0f;
    next_blink_ = gz::Random::Range(2.0f, 5.0f);
  }
  float shut = 0.0f;  // 0 open, 1 closed
  if (blink_ >= 0.0f) {
    blink_ += dt;
    // A triangle over the blink: 0.04 s gives 0.5, 0.08 s gives 1 and 0.16 s gives 0 again.
    shut = 1.0f - std::abs(2.0f * blink_ / kBlinkSeconds - 1.0f);
    if (blink_ >= kBlinkSeconds) blink_ = -1.0f;
    // A frame that overshoots the end goes negative (0.20 s gives -0.5); clamped to 0, it leaves
    // the lids exactly at rest.
    shut = std::clamp(shut, 0.0f, 1.0f);
  }
  for (int side = 0; side < 2; ++side) {
    if (UpperLids[side])
      UpperLids[side]->SetLocalRotation(upper_rest_[side] * gz::Quat::Euler(kUpperLidClosed * shut, 0, 0));
    if (LowerLids[side])
      LowerLids[side]->SetLocalRotation(lower_rest_[side] * gz::Quat::Euler(kLowerLidClosed * shut, 0, 0));
  }
}

void PortraitLife::RemapRefs(const gz::RefRemap& remap) {
  for (auto* list : {&Eyes, &UpperLids, &LowerLids})
    for (auto& ref : *list) remap(ref);
}

}  // namespace grimzel
