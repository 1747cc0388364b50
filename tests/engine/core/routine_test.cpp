// Routines: when each wait resumes, and when a routine ends.

#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "tests/support/harness.h"

namespace gz {
namespace {

using test::Harness;

struct Host : Component {
  GZ_COMPONENT(Host)
};

struct Probe {
  // -1 means not resumed yet; 0 can't serve, since the first frame has number 0.
  int resumed_frame = -1;
};

// This routine and the next three write the frame count on resuming, so a test can tell the exact
// frame in which a wait ended. The probe is held by pointer across the suspension, so it must live
// until the routine has resumed or ended.
Routine AfterSeconds(World* w, Probe* p, float s) {
  co_await WaitForSeconds{s};
  p->resumed_frame = static_cast<int>(w->time().frameCount);
}
Routine AfterRealtime(World* w, Probe* p, float s) {
  co_await WaitForSecondsRealtime{s};
  p->resumed_frame = static_cast<int>(w->time().frameCount);
}
Routine AfterNextFrame(World* w, Probe* p) {
  co_await NextFrame{};
  p->resumed_frame = static_cast<int>(w->time().frameCount);
}
Routine AfterFlag(World* w, Probe* p, const bool* flag) {
  // The lambda copies the pointer, not the bool, so a change the test makes between frames is seen
  // at the next check.
  co_await WaitUntil{[flag] { return *flag; }};
  p->resumed_frame = static_cast<int>(w->time().frameCount);
}

// Frames are 0.1 s; all routines are started between frames, before frame 0.
TEST(Routines, EachWaitResumesInItsFrame) {
  Harness h(0.1f);
  Host* host = nullptr;
  h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
  World* w = &h.world();
  bool flag = false;
  Probe seconds, realtime, next, until;
  host->StartCoroutine(AfterSeconds(w, &seconds, 0.25f));
  host->StartCoroutine(AfterRealtime(w, &realtime, 0.35f));
  host->StartCoroutine(AfterNextFrame(w, &next));
  host->StartCoroutine(AfterFlag(w, &until, &flag));
  h.world().SetTimeScale(1.0f);
  h.Step(2);
  flag = true;
  h.Step(3);
  EXPECT_EQ(next.resumed_frame, 0);
  EXPECT_EQ(seconds.resumed_frame, 2);   // time 0.3 is the first to reach 0.25
  EXPECT_EQ(realtime.resumed_frame, 3);  // real time 0.4
  EXPECT_EQ(until.resumed_frame, 2);
}

// Five frames of 0.02 s reach 0.1 s, although the float sum of 0.02f five times is just below
// 0.1f. The same holds for a delayed destroy.
TEST(Routines, TimedWaitsEndInTheFrameThatReachesThemAtCommonSteps) {
  // The expected frame is seconds / dt - 1, as frames count from 0: 0.1 / 0.02 is 5 frames, so
  // frame 4, and 2 s in steps of 1/30 s is 60 frames, so frame 59.
  const struct {
    float dt, seconds;
    int frame;  // the frame, from 0, whose time first reaches `seconds`
  } cases[] = {{0.02f, 0.1f, 4}, {0.02f, 0.2f, 9}, {0.02f, 1.0f, 49}, {1.0f / 60.0f, 1.0f, 59},
               {1.0f / 30.0f, 2.0f, 59}};
  for (const auto& c : cases) {
    Harness h(c.dt);
    Host* host = nullptr;
    h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    Probe seconds, realtime;
    host->StartCoroutine(AfterSeconds(&h.world(), &seconds, c.seconds));
    host->StartCoroutine(AfterRealtime(&h.world(), &realtime, c.seconds));
    GameObject& doomed = h.world().CreateObject("Doomed");
    h.world().Destroy(doomed, c.seconds);
    Ref<GameObject> doomed_ref(doomed);
    // Runs frames 0 to c.frame - 1, which the object must outlive. The single step below is frame
    // c.frame, which must end both waits and the object.
    h.Step(c.frame);
    EXPECT_TRUE(doomed_ref) << c.dt << " s steps, " << c.seconds << " s";
    h.Step();
    EXPECT_EQ(seconds.resumed_frame, c.frame) << c.dt << " s steps, " << c.seconds << " s";
    EXPECT_EQ(realtime.resumed_frame, c.frame) << c.dt << " s steps, " << c.seconds << " s";
    EXPECT_FALSE(doomed_ref) << c.dt << " s steps, " << c.seconds << " s";
  }
}

TEST(Routines, ScaledWaitsFollowTheTimeScaleAndRealtimeOnesDoNot) {
  Harness h(0.1f);
  Host* host = nullptr;
  h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
  // Each 0.1 s frame now adds 0.05 s of scaled time: 0.2 s takes four frames (frame 3), while in
  // real time two are enough (frame 1).
  h.world().SetTimeScale(0.5f);
  Probe seconds, realtime;
  host->StartCoroutine(AfterSeconds(&h.world(), &seconds, 0.2f));
  host->StartCoroutine(AfterRealtime(&h.world(), &realtime, 0.2f));
  h.Step(5);
  EXPECT_EQ(realtime.resumed_frame, 1);
  EXPECT_EQ(seconds.resumed_frame, 3);
}

// The end-of-frame wait resumes after rendering: a system records what it saw.
struct RenderMark : System {
  bool* rendered;
  explicit RenderMark(bool* r) : rendered(r) {}
  // Asks to be run in the Render phase only, so the flag turns true no earlier than rendering.
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::Render); }
  void Run(FramePhase, World&) override { *rendered = true; }
};

Routine SeeRender(const bool* rendered, bool* seen) {
  co_await WaitForEndOfFrame{};
  *seen = *rendered;
}

struct StartsInUpdate : Component {
  GZ_COMPONENT(StartsInUpdate)
  bool* rendered = nullptr;
  bool* seen = nullptr;
  bool once = false;
  // Clears the flag and starts the routine, in the first update only. If the wait ended before
  // rendering, the routine would read this false and `seen` would stay false.
  void Update() override {
    if (once) return;
    once = true;
    *rendered = false;
    StartCoroutine(SeeRender(rendered, seen));
  }
};

TEST(Routines, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
  Harness h;
  bool rendered = false, seen = false;
  h.world().AddSystem(std::make_unique<RenderMark>(&rendered));
  h.Build([&](Scene& s) {
    auto& c = s.CreateObject("Host").AddComponent<StartsInUpdate>();
    c.rendered = &rendered;
    c.seen = &seen;
  });
  h.Step();
  EXPECT_TRUE(seen);
}

// Never returns by itself, so only a stop from outside ends it. It counts once at the start and
// once per resume, which makes `n` a record of how long it ran.
Routine Counter(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

TEST(Routines, EndWithTheirObjectsDeactivationButNotWithTheComponentsDisable) {
  Harness h;
  Host* host = nullptr;
  h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
  int n = 0;
  RoutineHandle r = host->StartCoroutine(Counter(&n), "Counter");
  EXPECT_EQ(n, 1);  // the body runs at once up to its first wait
  host->SetEnabled(false);
  h.Step(2);
  // One from the start and one for each of two frames: disabling the component didn't pause the
  // routine.
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(r.IsRunning());
  host->gameObject().SetActive(false);
  // Asked without a step in between, so the routine must have ended inside SetActive.
  EXPECT_FALSE(r.IsRunning());
  host->gameObject().SetActive(true);
  h.Step(2);
  EXPECT_EQ(n, 3);
}

Routine AfterRoutine(RoutineHandle awaited, bool* resumed) {
  co_await awaited;
  *resumed = true;
}

// Ending one routine wakes those waiting for it; on an object going inactive, the waiter is one of
// the routines that must end, whichever of the two is stopped first.
TEST(Routines, AWaiterOnADeactivatedObjectEndsInsteadOfResuming) {
  for (const bool waiter_on_other_component : {false, true}) {
    Harness h;
    Host* host = nullptr;
    Host* other = nullptr;
    h.Build([&](Scene& s) {
      GameObject& g = s.CreateObject("Host");
      host = &g.AddComponent<Host>();
      other = &g.AddComponent<Host>();
    });
    int n = 0;
    bool resumed = false;
    RoutineHandle counter = host->StartCoroutine(Counter(&n), "Counter");
    // The waiter sits first on the counter's own component, then on a second one of the same
    // object, so that the order in which the two are stopped can differ.
    Component* waiter_owner = waiter_on_other_component ? other : host;
    RoutineHandle waiter = waiter_owner->StartCoroutine(AfterRoutine(counter, &resumed), "Waiter");
    host->gameObject().SetActive(false);
    EXPECT_FALSE(resumed) << waiter_on_other_component;
    EXPECT_FALSE(waiter.IsRunning()) << waiter_on_other_component;
    host->gameObject().SetActive(true);
    h.Step(2);
    EXPECT_FALSE(resumed) << waiter_on_other_component;
    // Stopped by hand on a live object, the awaited routine does wake its waiter.
    RoutineHandle again = host->StartCoroutine(Counter(&n), "Counter");
    other->StartCoroutine(AfterRoutine(again, &resumed), "Waiter");
    // The waiter resumes inside this call: `resumed` is checked with no step between.
    host->StopCoroutine(again);
    EXPECT_TRUE(resumed) << waiter_on_other_component;
  }
}

Routine Inner(int* order) {
  co_await NextFrame{};
  *order = 1;
}
// `after` is 2 only if Inner has written 1 before this body goes on; resuming too early would give
// 1.
Routine Outer(int* order, int* after) {
  co_await Inner(order);
  *after = *order + 1;
}
// The wait comes first so that the exception leaves the body on a resume during a frame, not
// inside StartCoroutine.
Routine Throws() {
  co_await NextFrame{};
  throw MissingReferenceError("The GameObject has been destroyed but is still being accessed");
}

TEST(Routines, AwaitingARoutineResumesWhenItEndsAndExceptionsAreLogged) {
  Harness h;
  Host* host = nullptr;
  h.Build([&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
  int order = 0, after = 0;
  host->StartCoroutine(Outer(&order, &after));
  host->StartCoroutine(Throws(), "Fade");
  h.Step();
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(h.log().Contains("Host.Fade: The GameObject has been destroyed"));
  EXPECT_EQ(h.world().routines().RunningCount(), 0);
}

}  // namespace
}  // namespace gz
