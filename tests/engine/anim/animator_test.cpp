// The animator's state machine, seen through a bone's local position: triggers, exit times,
// Play, state names, 1D blends, cross-fades, layers, restarts and unknown names.

#include <gtest/gtest.h>

#include "engine/anim/animator_system.h"
#include "tests/engine/anim/anim_fixture.h"

namespace gz {
namespace {

using test::AnimRig;
using test::PoseClip;
using test::RampClip;

// closed <-> open: "Open" and "Close" each go one way, "React" toggles.
std::shared_ptr<AnimatorController> DoorController() {
  auto c = AnimatorController::Make("door");
  c->AddTrigger("Open");
  c->AddTrigger("Close");
  c->AddTrigger("React");
  c->AddState({.name = "closed", .clip = PoseClip("closed", 0)});
  c->AddState({.name = "open", .clip = PoseClip("open", 1)});
  c->AddTransition({.from = "closed", .to = "open", .conditions = {Condition::Trigger("Open")}});
  c->AddTransition({.from = "open", .to = "closed", .conditions = {Condition::Trigger("Close")}});
  c->AddTransition({.from = "closed", .to = "open", .conditions = {Condition::Trigger("React")}});
  c->AddTransition({.from = "open", .to = "closed", .conditions = {Condition::Trigger("React")}});
  return c;
}

TEST(Animator, TriggerIsConsumedOnceAndWaitsUntilATransitionUsesIt) {
  AnimRig r(DoorController());
  Animator& a = *r.animator;
  r.h.Step();
  ASSERT_TRUE(a.IsInState(0, "closed"));

  // A toggle fires once: a trigger left set would flip the door straight back.
  a.SetTrigger("React");
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "open"));
  EXPECT_FLOAT_EQ(r.x(), 1.0f);
  EXPECT_FALSE(a.GetTrigger("React"));
  r.h.Step(3);
  EXPECT_TRUE(a.IsInState(0, "open"));

  // "Open" has nothing to do while open: it stays set and fires once the door is closed.
  a.SetTrigger("Open");
  r.h.Step(3);
  EXPECT_TRUE(a.GetTrigger("Open"));
  a.SetTrigger("Close");
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "closed"));
  EXPECT_TRUE(a.GetTrigger("Open"));  // not named by the transition that fired
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "open"));
  EXPECT_FALSE(a.GetTrigger("Open"));

  // A reset trigger never fires.
  a.SetTrigger("React");
  a.ResetTrigger("React");
  r.h.Step(2);
  EXPECT_TRUE(a.IsInState(0, "open"));
}

TEST(Animator, ATriggerServesEveryLayerInTheSameFrame) {
  auto c = DoorController();
  const int lid = c->AddLayer({.name = "lid"});
  c->AddState({.name = "down", .clip = PoseClip("down", 0, "Lid"), .layer = lid});
  c->AddState({.name = "up", .clip = PoseClip("up", 1, "Lid"), .layer = lid});
  c->AddTransition({.from = "down", .to = "up", .conditions = {Condition::Trigger("Open")}, .layer = lid});
  AnimRig r(c);
  r.h.world().CreateObject("Lid", r.rig);
  r.animator->Rebind();
  r.h.Step();
  r.animator->SetTrigger("Open");
  r.h.Step();
  EXPECT_TRUE(r.animator->IsInState(0, "open"));
  EXPECT_TRUE(r.animator->IsInState(lid, "up"));
  EXPECT_FALSE(r.animator->GetTrigger("Open"));
}

struct ExitCase {
  const char* what;
  bool loop;
  float exit_time;
  int frames_to_fire;  // frames after the one that enters the state at time 0
};

TEST(Animator, ExitTimeTransitionsFireWhenPlaybackReachesThem) {
  const std::vector<ExitCase> cases = {
      {"end of a one-shot", false, 1.0f, 8},
      {"middle of a one-shot", false, 0.5f, 4},
      {"middle of the first cycle of a loop", true, 0.5f, 4},
      {"after two cycles of a loop", true, 2.0f, 16},
  };
  for (const auto& tc : cases) {
    auto c = AnimatorController::Make("exit");
    c->AddState({.name = "a", .clip = RampClip("a", 0, 1), .loop = tc.loop});
    c->AddState({.name = "b", .clip = PoseClip("b", 5)});
    c->AddTransition({.from = "a", .to = "b", .exit_time = tc.exit_time});
    AnimRig r(c);
    r.h.Step(1 + tc.frames_to_fire - 1);
    EXPECT_TRUE(r.animator->IsInState(0, "a")) << tc.what;
    r.h.Step();
    EXPECT_TRUE(r.animator->IsInState(0, "b")) << tc.what;
    EXPECT_FLOAT_EQ(r.x(), 5.0f) << tc.what;
  }
}

struct ExitAndConditionCase {
  const char* what;
  bool loop;
  int frames_not_ready;    // after reaching normalised time 0.375 while ready
  int frames_after_ready;  // until the transition fires
};

TEST(Animator, ExitTimeWithAConditionWaitsForBoth) {
  const std::vector<ExitAndConditionCase> cases = {
      {"a one-shot fires as soon as it is ready, long after its exit time", false, 10, 1},
      // Not ready at 0.5; ready at 0.75: the next chance is the pass at 1.5.
      {"a loop offers its exit time once a cycle", true, 3, 6},
  };
  for (const auto& tc : cases) {
    auto c = AnimatorController::Make("exit");
    c->AddBool("ready");
    c->AddState({.name = "a", .clip = RampClip("a", 0, 1), .loop = tc.loop});
    c->AddState({.name = "b", .clip = PoseClip("b", 5)});
    c->AddTransition({.from = "a", .to = "b", .conditions = {Condition::Bool("ready", true)}, .exit_time = 0.5f});
    AnimRig r(c);
    r.animator->SetBool("ready", true);
    r.h.Step(4);  // normalised time 0.375: ready, but before the exit time
    EXPECT_TRUE(r.animator->IsInState(0, "a")) << tc.what;
    r.animator->SetBool("ready", false);
    r.h.Step(tc.frames_not_ready);
    EXPECT_TRUE(r.animator->IsInState(0, "a")) << tc.what;
    r.animator->SetBool("ready", true);
    r.h.Step(tc.frames_after_ready - 1);
    EXPECT_TRUE(r.animator->IsInState(0, "a")) << tc.what;
    r.h.Step();
    EXPECT_TRUE(r.animator->IsInState(0, "b")) << tc.what;
  }
}

TEST(Animator, AnyStateTransitionsFireFromEveryStateButNotIntoTheirOwn) {
  auto c = AnimatorController::Make("any");
  c->AddBool("Reset");
  c->AddState({.name = "idle", .clip = RampClip("idle", 0, 1)});
  c->AddState({.name = "pose1", .clip = PoseClip("pose1", 7)});
  c->AddState({.name = "pose2", .clip = PoseClip("pose2", 8)});
  c->AddTransition({.from = kAnyState, .to = "idle", .conditions = {Condition::Bool("Reset", true)}});
  AnimRig r(c);
  for (const char* pose : {"pose1", "pose2"}) {
    r.animator->SetBool("Reset", false);
    r.animator->Play(pose);
    r.h.Step();
    ASSERT_TRUE(r.animator->IsInState(0, pose));
    r.animator->SetBool("Reset", true);
    r.h.Step();
    EXPECT_TRUE(r.animator->IsInState(0, "idle")) << pose;
    // The condition still holds, but idle is not restarted over and over: it plays on.
    r.h.Step(2);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f) << pose;
  }
}

TEST(Animator, PlayJumpsToAStateAtANormalisedTime) {
  auto c = AnimatorController::Make("play");
  c->AddState({.name = "idle", .clip = PoseClip("idle", -1)});
  c->AddState({.name = "ramp", .clip = RampClip("ramp", 0, 4, 2.0f)});
  AnimRig r(c);
  Animator& a = *r.animator;
  r.h.Step();
  a.Play("ramp", 0, 0.25f);
  EXPECT_TRUE(a.IsInState(0, "ramp"));  // at once, before the animation phase
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 1.0f);  // sampled at exactly the time asked for
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 2.0f);
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 1.25f);  // then it plays on: 1/8 s of a 2 s clip
  a.Play("ramp");  // from the start again
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 0.0f);
}

// A looping state's time counts its cycles. After a day of a 2 s idle a float has only a few of
// its steps left per frame (the breath stutters), and far enough on none: the pose freezes.
TEST(Animator, ALoopPlaysOnEvenlyAfterMillionsOfCycles) {
  auto c = AnimatorController::Make("long");
  c->AddState({.name = "breath", .clip = RampClip("breath", 0, 4, 2.0f, true)});
  AnimRig r(c);
  Animator& a = *r.animator;
  r.h.Step();
  a.Play("breath", 0, 4194304.0f);  // 2^22 cycles in: a float there moves in half cycles
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 0.0f);
  for (const float x : {0.25f, 0.5f, 0.75f}) {  // 1/8 s on, each frame: 1/16 of the cycle
    r.h.Step();
    EXPECT_FLOAT_EQ(r.x(), x);
  }
}

TEST(Animator, CurrentStateNameFollowsTransitionsAndCrossFades) {
  auto c = AnimatorController::Make("names");
  c->AddTrigger("Go");
  c->AddState({.name = "bramko_idle", .clip = PoseClip("idle", 0)});
  c->AddState({.name = "wave", .clip = PoseClip("wave", 1)});
  c->AddTransition({.from = "bramko_idle", .to = "wave", .conditions = {Condition::Trigger("Go")}, .duration = 0.25f});
  AnimRig r(c);
  Animator& a = *r.animator;
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "bramko_idle"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("bramko_idle"));
  EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsName("wave"));

  a.SetTrigger("Go");
  r.h.Step();
  // While fading, the current state is still the one being left.
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.IsInState(0, "bramko_idle"));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("wave"));
  r.h.Step(2);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.IsInState(0, "wave"));
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "");
}

TEST(Animator, BlendTreeMixesTheTwoClipsAroundTheParameter) {
  auto c = AnimatorController::Make("blend");
  c->AddFloat("Blend");
  c->AddState({.name = "swing",
               .blend = BlendTree1D{.parameter = "Blend",
                                    .children = {{1, PoseClip("right", 4)}, {-1, PoseClip("left", -2)},
                                                 {0, PoseClip("centre", 0)}}}});
  AnimRig r(c);
  const std::vector<std::pair<float, float>> cases = {
      {-1.0f, -2.0f}, {-0.5f, -1.0f}, {0.0f, 0.0f}, {0.5f, 2.0f}, {0.75f, 3.0f},
      {1.0f, 4.0f},   {3.0f, 4.0f},   {-9.0f, -2.0f}};
  for (const auto& [blend, x] : cases) {
    r.animator->SetFloat("Blend", blend);
    r.h.Step();
    EXPECT_NEAR(r.x(), x, 1e-5f) << "Blend " << blend;
  }
}

TEST(Animator, CrossFadeBlendsTheTwoStatesByElapsedTime) {
  auto c = AnimatorController::Make("fade");
  c->AddTrigger("Go");
  c->AddTrigger("Back");
  c->AddState({.name = "a", .clip = PoseClip("a", 0)});
  c->AddState({.name = "b", .clip = PoseClip("b", 10)});
  c->AddState({.name = "c", .clip = PoseClip("c", -10)});
  c->AddTransition({.from = "a", .to = "b", .conditions = {Condition::Trigger("Go")}, .duration = 0.5f});
  c->AddTransition({.from = "b", .to = "c", .conditions = {Condition::Trigger("Back")}, .duration = 0.5f,
                    .can_interrupt = true});
  AnimRig r(c);
  r.h.Step();
  r.animator->SetTrigger("Go");
  r.h.Step();  // fires: weight 0
  EXPECT_FLOAT_EQ(r.x(), 0.0f);
  r.h.Step(2);  // 0.25 of 0.5 s
  EXPECT_FLOAT_EQ(r.x(), 5.0f);

  // Interrupted: the new fade starts from the pose of that moment (the old fade has moved on
  // to 0.375 of 0.5 s in that frame, before the new transition fires).
  r.animator->SetTrigger("Back");
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 7.5f);
  r.h.Step(2);
  EXPECT_FLOAT_EQ(r.x(), (7.5f + -10.0f) / 2);
  r.h.Step(2);
  EXPECT_FLOAT_EQ(r.x(), -10.0f);
  EXPECT_TRUE(r.animator->IsInState(0, "c"));
}

TEST(Animator, AFadeThatCannotBeInterruptedKeepsTheTriggerForLater) {
  auto c = AnimatorController::Make("fade");
  c->AddTrigger("Go");
  c->AddState({.name = "a", .clip = PoseClip("a", 0)});
  c->AddState({.name = "b", .clip = PoseClip("b", 10)});
  c->AddTransition({.from = "a", .to = "b", .conditions = {Condition::Trigger("Go")}, .duration = 0.5f});
  c->AddTransition({.from = "b", .to = "a", .conditions = {Condition::Trigger("Go")}, .duration = 0.5f});
  AnimRig r(c);
  r.h.Step();
  r.animator->SetTrigger("Go");
  r.h.Step();
  r.animator->SetTrigger("Go");
  r.h.Step(3);  // the fade to b runs out undisturbed
  EXPECT_FLOAT_EQ(r.x(), 7.5f);
  EXPECT_TRUE(r.animator->GetTrigger("Go"));
  r.h.Step();  // fade done; b's transition takes the waiting trigger
  EXPECT_TRUE(r.animator->IsInState(0, "b"));
  EXPECT_TRUE(r.animator->IsInTransition(0));
  EXPECT_FALSE(r.animator->GetTrigger("Go"));
}

struct LayerCase {
  const char* what;
  LayerBlending blending;
  float weight;
  float layer_x;
  float expected;
};

TEST(Animator, LayersMixByWeight) {
  const std::vector<LayerCase> cases = {
      {"override, half", LayerBlending::Override, 0.5f, 6.0f, 4.0f},
      {"override, full", LayerBlending::Override, 1.0f, 6.0f, 6.0f},
      {"override, off", LayerBlending::Override, 0.0f, 6.0f, 2.0f},
      {"additive, half", LayerBlending::Additive, 0.5f, 2.0f, 3.0f},
      {"additive, full", LayerBlending::Additive, 1.0f, -1.0f, 1.0f},
  };
  for (const auto& tc : cases) {
    auto c = AnimatorController::Make("layers");
    c->AddState({.name = "base", .clip = PoseClip("base", 2)});
    const int top = c->AddLayer({.name = "top", .weight = tc.weight, .blending = tc.blending});
    c->AddState({.name = "top", .clip = PoseClip("top", tc.layer_x), .layer = top});
    AnimRig r(c);
    r.h.Step();
    EXPECT_FLOAT_EQ(r.x(), tc.expected) << tc.what;
  }
}

TEST(Animator, ReactivationRestartsAtTheEntryStateWithDefaultParameters) {
  auto c = AnimatorController::Make("reset");
  c->AddFloat("Move", 0.25f);
  c->AddInt("Pose", 2);
  c->AddBool("Lit", true);
  c->AddTrigger("React");
  c->AddState({.name = "hidden", .clip = PoseClip("hidden", 0)});
  c->AddState({.name = "shown", .clip = PoseClip("shown", 3)});
  c->AddState({.name = "parked", .clip = PoseClip("parked", 9)});
  c->AddTransition({.from = "hidden", .to = "shown", .conditions = {Condition::Trigger("React")}});
  AnimRig r(c);
  Animator& a = *r.animator;
  r.h.Step();
  a.Play("parked");
  a.SetTrigger("React");  // parked has no transitions: it stays set
  a.SetFloat("Move", 0.9f);
  a.SetInteger("Pose", 7);
  a.SetBool("Lit", false);
  r.h.Step();
  ASSERT_FLOAT_EQ(r.x(), 9.0f);

  r.rig->SetActive(false);
  r.rig->SetActive(true);
  EXPECT_TRUE(a.IsInState(0, "hidden"));
  EXPECT_FLOAT_EQ(a.GetFloat("Move"), 0.25f);
  EXPECT_EQ(a.GetInteger("Pose"), 2);
  EXPECT_TRUE(a.GetBool("Lit"));
  EXPECT_FALSE(a.GetTrigger("React"));
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "hidden"));  // the old trigger did not carry over
  EXPECT_FLOAT_EQ(r.x(), 0.0f);

  // The sequence content uses: restart, then trigger at once.
  a.Play("parked");
  r.rig->SetActive(false);
  r.rig->SetActive(true);
  a.SetTrigger("React");
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "shown"));
}

TEST(Animator, UnknownNamesWarnOnceAndDoNothing) {
  AnimRig r(DoorController());
  Animator& a = *r.animator;
  r.h.Step();
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("mouth_q", 1.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("mouth_q"), 0.0f);
    a.Play("ajar");
    EXPECT_FALSE(a.IsInState(0, "ajar"));
    a.SetFloat("Open", 1.0f);  // a trigger, not a float
    a.Play("open", 4);
  }
  r.h.Step();
  EXPECT_TRUE(a.IsInState(0, "closed"));
  EXPECT_FALSE(a.GetTrigger("Open"));
  EXPECT_EQ(r.h.log().Count("mouth_q"), 1);
  EXPECT_EQ(r.h.log().Count("ajar"), 1);
  EXPECT_EQ(r.h.log().Count("'Open' is a trigger parameter"), 1);
  EXPECT_EQ(r.h.log().Count("no layer 4"), 1);
}

TEST(Animator, ClipEventsReachListenersOncePerPass) {
  auto clip = RampClip("loop", 0, 1, 1.0f, true);
  clip->AddEvent({.time = 0.5f, .name = "step"});
  clip->AddEvent({.time = 0.0f, .name = "start"});
  auto c = AnimatorController::Make("events");
  c->AddState({.name = "walk", .clip = clip});
  AnimRig r(c);
  std::vector<std::string> heard;
  r.animator->AddEventListener([&](const AnimationEvent& e) { heard.push_back(e.name); });
  r.h.Step(17);  // normalised time 0 to 2
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "step", "start", "step", "start"}));
}

TEST(Animator, SystemRunsOnlyLiveEnabledAnimators) {
  AnimRig r(DoorController());
  EXPECT_EQ(r.h.world().GetSystem<AnimatorSystem>().animatorCount(), 1);
  r.h.Step();
  r.animator->SetEnabled(false);
  r.animator->Play("open");
  r.h.Step();
  EXPECT_FLOAT_EQ(r.x(), 0.0f);  // not evaluated while disabled
  r.h.world().Destroy(*r.rig);
  r.h.Step();
  EXPECT_EQ(r.h.world().GetSystem<AnimatorSystem>().animatorCount(), 0);
}

TEST(Animator, AnInstantiatedCopyPlaysOnItsOwnObjects) {
  AnimRig r(DoorController());
  r.h.Step();
  GameObject& copy = r.h.world().Instantiate(*r.rig);
  Animator* animator = copy.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  animator->SetTrigger("Open");
  r.h.Step();
  EXPECT_TRUE(animator->IsInState(0, "open"));
  EXPECT_TRUE(r.animator->IsInState(0, "closed"));
  EXPECT_FLOAT_EQ(copy.transform().Find("Bone")->localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(r.x(), 0.0f);
}

}  // namespace
}  // namespace gz
