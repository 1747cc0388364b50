#include "content/characters/character_animator.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/models/brow_model.h"
#include "content/models/head_model.h"
#include "content/models/mouth_model.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/mathf.h"

namespace grimzel {

namespace m = models;

const std::array<FaceShapeBinding, 10> kFaceShapes{{
    {"mouth_x", kMouthPath, m::kMouthRightDown, m::kMouthRightUp},
    {"mouth_y", kMouthPath, m::kMouthLeftDown, m::kMouthLeftUp},
    {"smile_x", kMouthPath, m::kSmileNarrow, m::kSmileWide},
    {"smile_y", kMouthPath, m::kSmileTall, m::kSmileFlat},
    {"grin_x", kMouthPath, m::kGrinLeftIn, m::kGrinLeft},
    {"grin_y", kMouthPath, m::kGrinRightIn, m::kGrinRight},
    {"zigzag_x", kMouthPath, m::kTiltLeft, m::kTiltRight},
    {"zigzag_y", kMouthPath, m::kZigzagDown, m::kZigzagUp},
    {"eyebrow_x", kBrowsPath, m::kBrowsSad, m::kBrowsAngry},
    {"eyebrow_y", kBrowsPath, m::kBrowsDown, m::kBrowsUp},
}};

namespace {

using gz::FloatKey;
using gz::Vec3;
using gz::Vec3Key;

constexpr float kIdleLength = 4.0f;  // one slow breath and one sway

// Keys every half second of one cycle of f(phase), phase in [0, 1]; the last equals the first.
template <class T, class F>
std::vector<gz::TypedKey<T>> Cycle(F f) {
  std::vector<gz::TypedKey<T>> keys;
  constexpr int kKeys = 8;
  for (int i = 0; i <= kKeys; ++i) {
    const float phase = static_cast<float>(i % kKeys) / kKeys;
    keys.push_back({kIdleLength * static_cast<float>(i) / kKeys, f(phase)});
  }
  return keys;
}

std::shared_ptr<gz::AnimationClip> IdleClip(const IdleRest& rest) {
  auto clip = gz::AnimationClip::Make({.name = kIdleState, .length = kIdleLength, .loop = true});
  const float tau = 2.0f * gz::kPi;
  auto breath = [tau](float p) { return 0.5f - 0.5f * std::cos(tau * p); };  // 0 .. 1 .. 0
  clip->AnimateLocalScale(kBodyPath, Cycle<Vec3>([&](float p) {
                            const float b = breath(p);
                            return Vec3{1.0f + 0.012f * b, 1.0f + 0.03f * b, 1.0f + 0.012f * b};
                          }));
  clip->AnimateLocalPosition(kHeadPivotPath, Cycle<Vec3>([&](float p) {
                               return rest.head_pivot + Vec3{0.0f, 0.035f * breath(p), 0.0f};
                             }));
  // The head sways from side to side once a cycle and nods a touch twice.
  clip->AnimateLocalEulerAngles(
      kHeadPivotPath, Cycle<Vec3>([&](float p) {
        return Vec3{0.8f * std::sin(2.0f * tau * p), 0.0f, 2.2f * std::sin(tau * p)};
      }));
  clip->AnimateLocalPosition(kLeftArmPath, Cycle<Vec3>([&](float) { return rest.left_arm; }));
  clip->AnimateLocalPosition(kRightArmPath, Cycle<Vec3>([&](float) { return rest.right_arm; }));
  clip->AnimateLocalEulerAngles(kLeftArmPath, Cycle<Vec3>([&](float p) {
                                  return Vec3{0.0f, 0.0f, -(rest.arm_angle + 2.5f * breath(p))};
                                }));
  clip->AnimateLocalEulerAngles(kRightArmPath, Cycle<Vec3>([&](float p) {
                                  return Vec3{0.0f, 0.0f, rest.arm_angle + 2.5f * breath(p)};
                                }));
  return clip;
}

// A reaction on the base layer: the head's turn (degrees), its lift and the arms' extra swing
// out from the body, each following `shape` (0 at rest, 1 at the reaction's height) over
// `length` seconds; the rest of the body breathes on as in the idle.
struct Reaction {
  const char* trigger;
  const char* state;  // after the character's id: "mivi_shower"
  float length;
  bool loop;
  Vec3 head_turn;
  float head_lift;
  float arms;    // degrees further out (up) from the body
  float wiggle;  // a quick side-to-side of the head on top, degrees
};

// The reactions the workshops trigger on the base layer (the poses and the selfie have a layer
// of their own, workshop_poses.cpp). The shower plays until "StopShower" ends it; every other one
// plays once and comes back to the idle.
constexpr Reaction kReactions[] = {
    {.trigger = "Shower",
     .state = "shower",
     .length = 1.2f,
     .loop = true,
     .head_turn = {-10.0f, 0.0f, 0.0f},
     .head_lift = -0.05f,
     .arms = 55.0f,
     .wiggle = 4.0f},
    {.trigger = "StopShower",
     .state = "shake",
     .length = 1.0f,
     .loop = false,
     .head_turn = {0.0f, 0.0f, 0.0f},
     .head_lift = 0.02f,
     .arms = 10.0f,
     .wiggle = 12.0f},
    {.trigger = "Shampoo",
     .state = "shampoo",
     .length = 1.4f,
     .loop = false,
     .head_turn = {-14.0f, 0.0f, 5.0f},
     .head_lift = 0.06f,
     .arms = 30.0f,
     .wiggle = 3.0f},
    {.trigger = "ShampooOver",
     .state = "shampoo_over",
     .length = 1.2f,
     .loop = false,
     .head_turn = {6.0f, 0.0f, -6.0f},
     .head_lift = 0.08f,
     .arms = 70.0f,
     .wiggle = 8.0f},
    {.trigger = "Lamp",
     .state = "lamp",
     .length = 1.2f,
     .loop = false,
     .head_turn = {-8.0f, 12.0f, 4.0f},
     .head_lift = -0.04f,
     .arms = 20.0f,
     .wiggle = 0.0f},
};

std::shared_ptr<gz::AnimationClip> ReactionClip(const Reaction& r, const std::string& name,
                                                const IdleRest& rest) {
  auto clip = gz::AnimationClip::Make({.name = name, .length = r.length, .loop = r.loop});
  const float tau = 2.0f * gz::kPi;
  constexpr int kKeys = 12;
  // A looping reaction holds its height throughout; a single one rises and settles back.
  auto height = [&](float p) { return r.loop ? 1.0f : std::sin(gz::kPi * p); };
  std::vector<Vec3Key> pivot, turn, left, right, left_turn, right_turn, body;
  for (int i = 0; i <= kKeys; ++i) {
    const float p = static_cast<float>(i) / kKeys;
    const float t = r.length * p, h = height(p);
    const float wiggle = r.wiggle * std::sin(2.0f * tau * p) * (r.loop ? 1.0f : h);
    pivot.push_back({t, rest.head_pivot + Vec3{0.0f, r.head_lift * h, 0.0f}});
    turn.push_back({t, r.head_turn * h + Vec3{0.0f, 0.0f, wiggle}});
    left.push_back({t, rest.left_arm});
    right.push_back({t, rest.right_arm});
    left_turn.push_back({t, {0.0f, 0.0f, -(rest.arm_angle + r.arms * h)}});
    right_turn.push_back({t, {0.0f, 0.0f, rest.arm_angle + r.arms * h}});
    body.push_back({t, Vec3{1.0f, 1.0f + 0.04f * h, 1.0f}});
  }
  clip->AnimateLocalPosition(kHeadPivotPath, pivot);
  clip->AnimateLocalEulerAngles(kHeadPivotPath, turn);
  clip->AnimateLocalPosition(kLeftArmPath, left);
  clip->AnimateLocalPosition(kRightArmPath, right);
  clip->AnimateLocalEulerAngles(kLeftArmPath, left_turn);
  clip->AnimateLocalEulerAngles(kRightArmPath, right_turn);
  clip->AnimateLocalScale(kBodyPath, body);
  return clip;
}

// A single pose: the binding's two shapes at their weights (0-100), named after its parameter.
std::shared_ptr<gz::AnimationClip> ShapePose(const FaceShapeBinding& b, const char* suffix,
                                             float negative, float positive) {
  auto clip = gz::AnimationClip::Make({.name = std::string(b.parameter) + suffix});
  clip->AnimateBlendShape(b.path, b.negative, {{0.0f, negative}});
  clip->AnimateBlendShape(b.path, b.positive, {{0.0f, positive}});
  // A wide smile rounds the cheeks up too.
  if (std::string(b.parameter) == "smile_x")
    clip->AnimateBlendShape(kHeadPath, m::kCheeksPuff, {{0.0f, 0.7f * positive}});
  return clip;
}

}  // namespace

std::shared_ptr<gz::AnimatorController> MakeCharacterController(const CharacterDef& character,
                                                                const IdleRest& rest) {
  auto c = gz::AnimatorController::Make(character.name);
  for (const FaceShapeBinding& b : kFaceShapes) c->AddFloat(b.parameter);
  c->AddTrigger(kPoseIdleTrigger);

  c->AddState({.name = kIdleState, .clip = IdleClip(rest)});
  c->AddTransition({.from = gz::kAnyState,
                    .to = kIdleState,
                    .conditions = {gz::Condition::Trigger(kPoseIdleTrigger)},
                    .duration = 0.3f});

  for (const Reaction& r : kReactions) {
    const std::string state = character.id + "_" + r.state;
    c->AddTrigger(r.trigger);
    c->AddState({.name = state, .clip = ReactionClip(r, state, rest)});
    c->AddTransition({.from = gz::kAnyState,
                      .to = state,
                      .conditions = {gz::Condition::Trigger(r.trigger)},
                      .duration = 0.2f});
    if (!r.loop)
      c->AddTransition({.from = state, .to = kIdleState, .exit_time = 1.0f, .duration = 0.3f});
  }

  for (const FaceShapeBinding& b : kFaceShapes) {
    const int layer =
        c->AddLayer({.name = b.parameter, .weight = 1.0f, .blending = gz::LayerBlending::Additive});
    c->AddState({.name = b.parameter,
                 .blend = gz::BlendTree1D{.parameter = b.parameter,
                                          .children = {{-1.0f, ShapePose(b, "_neg", 100.0f, 0.0f)},
                                                       {0.0f, ShapePose(b, "_zero", 0.0f, 0.0f)},
                                                       {1.0f, ShapePose(b, "_pos", 0.0f, 100.0f)}}},
                 .layer = layer});
  }
  return c;
}

}  // namespace grimzel
