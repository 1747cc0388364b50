/*
 * Builds the clips in code and wires them into two independent layers of the controller it is
 * given. Parameters are declared first, then each layer's states, then the transitions, which
 * refer to states by name and to the layer by the index AddLayer returned. Both layers turn the
 * body, so a shake adds to whatever sway is playing.
 */
#include "content/scenes/workshop_poses.h"

#include <memory>
#include <string>

#include "content/characters/character_animator.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"

namespace grimzel {

namespace {

// Arms' turns about z, added to the rest pose: left then right (the left arm turns out with
// negative angles, the right with positive ones).
std::shared_ptr<gz::AnimationClip> Arms(const char* name, float left, float right) {
  // One key at time 0 makes a held pose. The body is keyed at zero so that every clip on the Pose
  // layer drives the same three paths.
  auto clip = gz::AnimationClip::Make({.name = name});
  clip->AnimateLocalEulerAngles(kLeftArmPath, {{0.0f, {0, 0, left}}});
  clip->AnimateLocalEulerAngles(kRightArmPath, {{0.0f, {0, 0, right}}});
  clip->AnimateLocalEulerAngles(kBodyPath, {{0.0f, {0, 0, 0}}});
  return clip;
}

}  // namespace

void AddCharacterPoses(gz::AnimatorController& c) {
  c.AddFloat("Move");
  for (const char* t : {"Pose", "selfie", "Reset"}) c.AddTrigger(t);

  const int pose = c.AddLayer({.name = "Pose", .blending = gz::LayerBlending::Additive});
  c.AddState({.name = "PoseNone", .clip = Arms("PoseNone", 0, 0), .layer = pose});
  c.AddState({.name = "Pose1", .clip = Arms("Pose1", -140, 140), .layer = pose});   // arms up
  c.AddState({.name = "Pose2", .clip = Arms("Pose2", 0, 150), .layer = pose});      // a wave
  c.AddState({.name = "Pose3", .clip = Arms("Pose3", -75, 75), .layer = pose});     // arms out
  c.AddState({.name = "Selfie", .clip = Arms("Selfie", -20, 165), .layer = pose});  // a cheer
  auto shake = gz::AnimationClip::Make({.name = "Shake"});
  shake->AnimateLocalEulerAngles(
      kBodyPath, {{0.0f, {0, 0, 0}}, {0.1f, {0, 0, 6}}, {0.2f, {0, 0, -6}}, {0.3f, {0, 0, 4}}, {0.4f, {0, 0, 0}}});
  // Arms keyed at zero come down during the blend into the shake, not after it.
  shake->AnimateLocalEulerAngles(kLeftArmPath, {{0.0f, {0, 0, 0}}});
  shake->AnimateLocalEulerAngles(kRightArmPath, {{0.0f, {0, 0, 0}}});
  c.AddState({.name = "Shake", .clip = shake, .layer = pose});
  c.SetEntryState("PoseNone", pose);
  // Pose1 appears twice to close the cycle: i = 3 links Pose3 back to Pose1, so stepping never
  // returns to PoseNone. The loop bound is one less than the number of entries.
  const char* const order[] = {"PoseNone", "Pose1", "Pose2", "Pose3", "Pose1"};
  for (int i = 0; i < 4; ++i)
    c.AddTransition({.from = order[i], .to = order[i + 1], .conditions = {gz::Condition::Trigger("Pose")},
                     .duration = 0.25f, .layer = pose});
  // Selfie is outside the cycle, so it needs its own way back into it.
  c.AddTransition({.from = "Selfie", .to = "Pose1", .conditions = {gz::Condition::Trigger("Pose")},
                   .duration = 0.25f, .layer = pose});
  c.AddTransition({.from = gz::kAnyState, .to = "Selfie", .conditions = {gz::Condition::Trigger("selfie")},
                   .duration = 0.25f, .layer = pose});
  // Self-transition lets a second "Reset" restart a shake already under way.
  c.AddTransition({.from = gz::kAnyState, .to = "Shake", .conditions = {gz::Condition::Trigger("Reset")},
                   .duration = 0.1f, .can_transition_to_self = true, .layer = pose});
  // No condition: the shake plays through to its last key at 0.4, then settles by itself.
  c.AddTransition({.from = "Shake", .to = "PoseNone", .exit_time = 1.0f, .duration = 0.2f, .layer = pose});

  const int move = c.AddLayer({.name = "Move", .blending = gz::LayerBlending::Additive});
  // First and last keys match, so the loop has no jump.
  auto sway = gz::AnimationClip::Make({.name = "Sway", .length = 2.4f, .loop = true});
  // The body sways, not the head: the head and its ears keep their place in the frame.
  sway->AnimateLocalEulerAngles(kBodyPath,
                                {{0.0f, {0, 0, 0}}, {0.6f, {0, 0, 2.5f}}, {1.8f, {0, 0, -2.5f}}, {2.4f, {0, 0, 0}}});
  // The blend scales the sway: at Move 0.5 its 2.5 degree peak becomes 1.25.
  auto still = gz::AnimationClip::Make({.name = "Still"});
  still->AnimateLocalEulerAngles(kBodyPath, {{0.0f, {0, 0, 0}}});
  c.AddState({.name = "Move",
              .blend = gz::BlendTree1D{.parameter = "Move", .children = {{0.0f, sway}, {1.0f, still}}},
              .layer = move});
}

}  // namespace grimzel
